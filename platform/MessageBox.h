// SPDX-License-Identifier: MIT
#pragma once

#include "ProgramName.h"

#include <QString>

class QWidget;

namespace suminosuke {

// Message box types and answers, as the program's callers use them.
enum MessageBoxType { MessageBoxOk = 0, MessageBoxOkCancel = 1 };
enum MessageBoxAnswer { AnswerOk = 1, AnswerCancel = 2 };

// An application-modal message box: text, title, type; returns the answer.
// Tests give windows their own implementation to answer it.
class MessageBoxService {
public:
    virtual ~MessageBoxService() = default;
    virtual int show(QWidget* parent, const QString& text, const QString& title, int type) = 0;

    // A failure the program reports and goes on from: the message with OK,
    // under the program's name.
    void showError(QWidget* parent, const QString& text) { show(parent, text, QString::fromUtf8(ProgramName), MessageBoxOk); }
};

// The real message box: no icon, buttons with text only, OK the default
// button, Esc answers Cancel.
class QtMessageBox : public MessageBoxService {
public:
    int show(QWidget* parent, const QString& text, const QString& title, int type) override;
};

} // namespace suminosuke
