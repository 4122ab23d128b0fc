// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFrame>
#include <cstdint>

class QLabel;
class QPushButton;

// A small box in the bottom left corner of the drawing area that says the
// loop jumps at its seam ("La boucle saute 10 fois par seconde à 262 Hz"),
// with a button that asks for the seamless loop. Shown only while the jump
// is heard; hidden, it leaves every pixel of the drawing as it was. Its
// parent is the window; user-interface thread only.
class TSeamNotice final : public QFrame {
    Q_OBJECT

public:
    explicit TSeamNotice(QWidget* parent);

    // The text for `frequency` (hertz), in the language shown.
    static QString Text(int32_t frequency);

    void SetFrequency(int32_t frequency);
    QString Message() const;
    // Captioned as the option it switches on, by whoever wires it to it.
    QPushButton* CureButton() const { return cure_; }

    // Places the box in the corner of `area` (the drawing area, in the
    // parent's pixels), no wider than the left half of it; false, with the
    // box left where it was, when the area has no room for it.
    bool Place(const QRect& area);

signals:
    // The button was clicked: the seamless loop is asked for.
    void SeamlessAsked();

private:
    QLabel* text_;
    QPushButton* cure_;
};
