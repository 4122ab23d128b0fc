// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractButton>
#include <QPalette>
#include <QString>

class QPaintEvent;

// The buttons of the button block: a flat button that can stay down, with
// group rules. Its behaviour, all of it:
//
// - A new button is 23 x 22 at (0, 0) of its parent, GroupIndex 0, Down false,
//   AllowAllUp false.
// - SetDown(V): with GroupIndex 0, V is taken as false. If V equals Down,
//   nothing happens. A down button whose AllowAllUp is false cannot be released.
//   A button that goes down notifies its group.
// - Buttons of one parent with the same non-zero GroupIndex form a group. A
//   button notifies its group when it goes down, when its GroupIndex changes to
//   a non-zero value and when its AllowAllUp changes (assigning the current
//   value notifies nothing). On a notification every other member takes the
//   notifier's AllowAllUp; if the notifier is down, every other member that is
//   down goes up, whatever its AllowAllUp. Going up this way fires no click.
// - A click (press and release of the left mouse button over the enabled
//   button): with GroupIndex non-zero, Down := not Down through the rules
//   above, then OnClick; with GroupIndex 0 the button springs back (Down is not
//   touched) and OnClick fires. A disabled button reports no click.
//
// Down is the button's own latched state; it is not Qt's checked state and not
// QAbstractButton::isDown() (the pressed look while the mouse is held), and no
// QButtonGroup or exclusive machinery is involved. The button takes no focus.
// Screen readers see a button, checkable when GroupIndex is non-zero and then
// checked while Down, whose press action is a click.
// It is painted through the QStyle as an ordinary raised push button, sunken
// while Down or while the mouse holds it pressed. A Marked button (a mark of
// what it stands for, apart from Down) shows its caption in bold and a small
// filled triangle in its top right corner, both in the caption's colour.
class TSpeedButton : public QAbstractButton {
    Q_OBJECT
    Q_PROPERTY(int GroupIndex READ GroupIndex WRITE SetGroupIndex)
    Q_PROPERTY(bool Down READ Down WRITE SetDown)
    Q_PROPERTY(bool AllowAllUp READ AllowAllUp WRITE SetAllowAllUp)
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(bool Marked READ Marked WRITE SetMarked)

public:
    explicit TSpeedButton(QWidget* parent = nullptr);
    ~TSpeedButton() override;

    int GroupIndex() const { return groupIndex_; }
    void SetGroupIndex(int value);

    bool Down() const { return down_; }
    void SetDown(bool value);

    bool AllowAllUp() const { return allowAllUp_; }
    void SetAllowAllUp(bool value);

    QString Caption() const { return text(); }
    void SetCaption(const QString& value) { setText(value); }

    bool Marked() const { return marked_; }
    void SetMarked(bool value);

    // True while this button is reporting a click (inside OnClick).
    bool InClick() const { return clickDepth_ > 0; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // The button's click event; the sender is the button itself.
    void OnClick(QObject* sender);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Sends the group notification to every speed button of the same parent.
    void UpdateExclusive();
    // Receives a group notification from `button` of group `group`.
    void ButtonPressed(int group, const TSpeedButton* button);
    // Repaints and tells screen readers, after down_ has changed.
    void DownChanged();
    // The click path, run when QAbstractButton reports a completed click.
    void HandleClick();

    int groupIndex_ = 0;
    bool down_ = false;
    bool allowAllUp_ = false;
    int clickDepth_ = 0;
    bool marked_ = false;

    // The face colours of a down button, made once per palette: a palette
    // built afresh at every paint has a new cache key each time, and the
    // style's pixmap cache would fill with copies of the same bevel.
    QPalette downPalette_;
    qint64 downPaletteSource_ = -1;  // cacheKey of the palette it was made from
};
