// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMargins>
#include <QObject>
#include <QRect>
#include <QSize>
#include <QString>

class QWidget;
class TFrameFit;
class TPalvos;

// Where an extra window of the program (the spectrum, the values) opens and
// stays, frame included, in logical pixels; it is shown by Show, which
// places it before the window system first shows it. It goes where
// the user last put it, kept in the options under `key` and brought whole
// into a screen that is still there; without a kept place, beside the main
// window (PlaceBeside), placed again while the main window's frame settles.
// Its size at construction is the one it is drawn for. Its outer rectangle
// is kept when it is hidden and when the main window closes, whichever way
// the program ends. Child of the extra window; user-interface thread.
class TWindowPlace final : public QObject {
    Q_OBJECT

public:
    static constexpr const char* SpectrumKey = "fenetres/spectre";
    static constexpr const char* ValuesKey = "fenetres/valeurs";

    TWindowPlace(QWidget* window, TPalvos* main, const QString& key);

    // Shows the window; placed first at its first show.
    void Show();

    // The outer rectangle kept under `key`; a null one when none is.
    static QRect Kept(const QString& key);
    // Forgets every kept place (tests start from none).
    static void ForgetAll();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Where the window goes for a frame of `frame`.
    QRect Outer(const QMargins& frame) const;
    void Keep();

    QWidget* window_;
    TPalvos* main_;
    QString key_;
    QRect kept_;     // as read at construction; null: placed beside
    QRect written_;  // as last in the options
    QSize design_;   // the client size it is drawn for
    TFrameFit* fit_ = nullptr;
    bool shown_ = false;
};
