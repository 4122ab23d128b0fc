// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QElapsedTimer>
#include <QSlider>
#include <QTimer>
#include <algorithm>

// A vertical track bar with positions Min (0, at the top) .. Max (100, at the
// bottom), a tick every 10 positions on its left side and no selection range.
//
// Change stands for the desktop control's scroll notifications, so it also
// fires when the position has not changed:
// - arrow keys (Down/Right +1, Up/Left -1), Page Down/Page Up (+2/-2) and
//   Home/End (to Min/Max): one notification when the thumb moves, then one
//   end-of-track notification when the key is released;
// - dragging the thumb: one per change of position, then two on release
//   (thumb position, end of track);
// - left press in the channel: moves 2 towards the pointer, one notification
//   per move, repeating while held until the thumb reaches the pointer; one
//   end-of-track notification on release;
// - SetPosition: one notification if the clamped position differs.
// The coloured part of the groove runs from the thumb down to the bottom, so
// the bar reads as a level that is full at Min and empty at Max; the keyboard
// focus shows as a frame in the highlight colour round the whole control.
// The position can stand for a level (SetLevel): the tooltip then reads
// "caption : 0,60" (French decimal comma, two decimals), shown while the
// pointer rests on the bar and while the user moves it (a key or a pointer
// that leaves the thumb where it is shows nothing), and screen readers get
// the level as the bar's value instead of the position.
// The wheel does nothing. Set the position through SetPosition only: QSlider's
// own setters do not notify. Used on the GUI thread only.
class TTrackBar final : public QSlider {
    Q_OBJECT
    Q_PROPERTY(int Tag READ Tag WRITE SetTag)
    Q_PROPERTY(int Position READ Position WRITE SetPosition)

public:
    static constexpr int Min = 0;
    static constexpr int Max = 100;
    static constexpr int LineSize = 1;   // positions per arrow key
    static constexpr int PageSize = 2;   // positions per page key or channel click
    static constexpr int TickStep = 10;  // positions between ticks
    // While the thumb moves fast (a held key, a drag), its level's tooltip
    // follows it at most this often; the last move always shows.
    static constexpr int LevelTipIntervalMs = 100;

    explicit TTrackBar(QWidget* parent = nullptr);

    int Tag() const { return tag_; }
    void SetTag(int tag) { tag_ = tag; }

    int Position() const { return value(); }
    // Clamps to Min..Max; fires Change once if that moves the thumb.
    void SetPosition(int position);

    // The level runs linearly from atMin (at position Min) to atMax (at Max).
    void SetLevel(const QString& caption, double atMin, double atMax);
    double Level() const;
    double LevelAt(int position) const;
    double LowestLevel() const { return std::min(levelAtMin_, levelAtMax_); }
    double HighestLevel() const { return std::max(levelAtMin_, levelAtMax_); }
    QString LevelCaption() const { return levelCaption_; }  // as given to SetLevel
    QString LevelText() const;       // "caption : 0,60"; empty without SetLevel
    QString LevelValueText() const;  // "0,60"

signals:
    void Change(TTrackBar* sender);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    enum class TMouse { msIdle, msDragging, msPaging };

    void Notify() { emit Change(this); }
    // Moves to the clamped position and notifies if the thumb moved.
    void MoveTo(int position);
    // A move by the user's key or pointer: if the thumb moves, the level
    // shows beside it.
    void MoveByUser(int position);
    void ShowLevel();
    void PlaceLevelTip();
    void PageTowardsPointer();
    QRect ThumbRect() const;
    int PositionAtThumbTop(int y) const;

    int tag_ = 0;
    QString levelCaption_;
    double levelAtMin_ = Min;
    double levelAtMax_ = Max;
    TMouse mouse_ = TMouse::msIdle;
    int dragOffset_ = 0;  // pixels from the thumb's top to the pointer
    int pagePointerY_ = 0;
    int pageDirection_ = 0;  // +1 down, -1 up
    QTimer pageTimer_;
    QTimer levelTipTimer_;  // the tooltip's next place, while it is held back
    QElapsedTimer levelTipPlaced_;
};
