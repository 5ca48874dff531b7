// SPDX-License-Identifier: MIT
// The drawing board's canvas: it paints the device-pixel shapes that the
// core's board hands over (web/core/CanvasBoard.h), at the device's own
// resolution, with the border round the drawing area.

const Clear = 1, Rect = 2, Disc = 3, Ring = 4, Line = 5, Ellipse = 6, Number = 7, NumbersOff = 8, Ink = 9;

export class BoardCanvas {
  constructor(canvas, background) {
    this.canvas = canvas;
    this.background = background;
    this.context = canvas.getContext('2d', { alpha: false });
    this.border = 1;
    this.area = 0;
    this.palette = ['#000000'];
    // The strokes' numbers lie on a canvas of their own over the board, so
    // that the dots drawn later stay under them and they can go again
    // without touching the picture. Kept as shares of the area, for a resize.
    // Without numbers it is hidden: the browser then composes the board
    // alone at every frame that changes it.
    this.numbers = [];
    this.overlay = document.createElement('canvas');
    this.overlay.className = 'board-numbers';
    this.overlay.setAttribute('aria-hidden', 'true');
    canvas.after(this.overlay);
    this.overlayContext = this.overlay.getContext('2d');
  }

  // The 16 colours of the palette, from the core's design.
  setPalette(palette) {
    this.palette = palette;
  }

  colour(index) {
    return this.palette[index] ?? this.palette[0];
  }

  // Sizes the canvas to `side` device pixels with a border of `border`
  // inside; what was drawn is kept, scaled to the new size.
  resize(side, border, ratio) {
    const old = this.area > 0 ? this.copy() : null;
    this.canvas.width = side;
    this.canvas.height = side;
    this.canvas.style.width = `${side / ratio}px`;
    this.canvas.style.height = `${side / ratio}px`;
    this.border = border;
    this.area = side - 2 * border;
    const c = this.context;
    c.fillStyle = '#000000';
    c.fillRect(0, 0, side, side);
    c.fillStyle = this.background;
    c.fillRect(border, border, this.area, this.area);
    if (old) c.drawImage(old, border, border, this.area, this.area);
    // From here on the context draws in the area alone, from its corner: set
    // once for the canvas's size, not at every frame of a drawing.
    c.beginPath();
    c.rect(border, border, this.area, this.area);
    c.clip();
    c.translate(border, border);
    this.fill = null;
    this.overlay.width = side;
    this.overlay.height = side;
    for (const property of ['left', 'top', 'width', 'height']) this.overlay.style[property] = this.canvas.style[property];
    this.paintNumbers();
  }

  // The numbers over the area, in light red as the core asks, each centred in its box.
  paintNumbers() {
    const c = this.overlayContext;
    c.clearRect(0, 0, this.overlay.width, this.overlay.height);
    this.overlay.hidden = this.numbers.length === 0;
    c.save();
    c.translate(this.border, this.border);
    c.textAlign = 'center';
    c.textBaseline = 'middle';
    for (const [left, top, width, height, number, index] of this.numbers) {
      const size = height * this.area;
      c.font = `bold ${Math.max(1, Math.round(size * 0.95))}px "BIZ UDGothic", sans-serif`;
      c.fillStyle = this.colour(index);
      c.fillText(String(number), (left + width / 2) * this.area, (top + height / 2) * this.area + size * 0.05);
    }
    c.restore();
  }

  copy() {
    const copy = document.createElement('canvas');
    copy.width = this.area;
    copy.height = this.area;
    copy.getContext('2d').drawImage(this.canvas, this.border, this.border, this.area, this.area,
      0, 0, this.area, this.area);
    return copy;
  }

  // The drawing area alone, as the test compares it.
  areaDataUrl() {
    return this.copy().toDataURL('image/png');
  }

  // The fill colour, set only when it changes: a drawing sets the same one
  // for every dot.
  fillWith(index) {
    const colour = this.colour(index);
    if (colour !== this.fill) {
      this.context.fillStyle = colour;
      this.fill = colour;
    }
  }

  paint(shapes) {
    let numbersChanged = false;
    const c = this.context;
    let i = 0;
    while (i < shapes.length) {
      switch (shapes[i]) {
        case Clear:
          this.fillWith(shapes[i + 1]);
          c.fillRect(0, 0, this.area, this.area);
          i += 2;
          break;
        case Rect:
          this.fillWith(shapes[i + 5]);
          c.fillRect(shapes[i + 1], shapes[i + 2], shapes[i + 3], shapes[i + 4]);
          i += 6;
          break;
        case Disc:
          // Each dot on its own, as the desktop blends its dot sprites: where
          // dots overlap, their antialiased edges darken one another alike.
          this.fillWith(shapes[i + 4]);
          c.beginPath();
          c.arc(shapes[i + 1], shapes[i + 2], shapes[i + 3], 0, 2 * Math.PI);
          c.fill();
          i += 5;
          break;
        case Ring:
          c.beginPath();
          c.arc(shapes[i + 1], shapes[i + 2], shapes[i + 3], 0, 2 * Math.PI);
          c.lineWidth = shapes[i + 4];
          c.strokeStyle = this.colour(shapes[i + 5]);
          c.stroke();
          i += 6;
          break;
        case Line:
          c.beginPath();
          c.moveTo(shapes[i + 1], shapes[i + 2]);
          c.lineTo(shapes[i + 3], shapes[i + 4]);
          c.lineWidth = shapes[i + 5];
          c.strokeStyle = this.colour(shapes[i + 6]);
          c.stroke();
          i += 7;
          break;
        case Ellipse: {
          const [x, y, rx, ry, start, span, width, stroke, flags, fill] = shapes.subarray(i + 1, i + 11);
          c.beginPath();
          if (flags & 1) c.moveTo(x, y);
          // Counter-clockwise on screen is the canvas's anticlockwise.
          c.ellipse(x, y, rx, ry, 0, -start, -(start + span), true);
          if (flags & 2) {
            if (flags & 1) c.closePath();
            else c.lineTo(x, y);
          }
          if (flags & 4) {
            this.fillWith(fill);
            c.fill();
          }
          c.lineWidth = width;
          c.strokeStyle = this.colour(stroke);
          c.stroke();
          i += 11;
          break;
        }
        case Number: {
          const [left, top, width, height, number, index] = shapes.subarray(i + 1, i + 7);
          this.numbers.push([left / this.area, top / this.area, width / this.area, height / this.area, number, index]);
          numbersChanged = true;
          i += 7;
          break;
        }
        case NumbersOff:
          this.numbers = [];
          numbersChanged = true;
          i += 1;
          break;
        case Ink:
          // The child's ink and the writing lesson's strokes: round ends, so
          // a line of no length is a dot.
          c.beginPath();
          if (shapes[i + 1] === shapes[i + 3] && shapes[i + 2] === shapes[i + 4]) {
            // A line of no length draws nothing with a pen: the dot is a disc.
            c.arc(shapes[i + 1], shapes[i + 2], shapes[i + 5] / 2, 0, 2 * Math.PI);
            this.fillWith(shapes[i + 6]);
            c.fill();
          } else {
            c.moveTo(shapes[i + 1], shapes[i + 2]);
            c.lineTo(shapes[i + 3], shapes[i + 4]);
            c.lineWidth = shapes[i + 5];
            c.lineCap = 'round';
            c.lineJoin = 'round';
            c.strokeStyle = this.colour(shapes[i + 6]);
            c.stroke();
            c.lineCap = 'butt';
            c.lineJoin = 'miter';
          }
          i += 7;
          break;
        default:
          i = shapes.length;
      }
    }
    if (numbersChanged) this.paintNumbers();
  }
}
