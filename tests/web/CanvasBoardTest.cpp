#include <gtest/gtest.h>
TEST(CanvasBoard, Placeholder){}
