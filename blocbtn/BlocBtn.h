// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>
#include <cstdint>
#include <vector>

#include "blocbtn/SpeedButton.h"

class QResizeEvent;

// The button block: a widget that creates and owns a row or column of
// BtnNumber speed buttons captioned with consecutive characters, makes them
// behave together in one of four down modes and reports every click through
// OnClick, with the index of the clicked button in BtnIndex.
//
// Every published property acts as soon as it is assigned. The block draws
// nothing of its own: around and between its buttons its parent shows through.
//
// Size changes: SetBounds is the one place where the block's bounds are set by
// code; the block's own setGeometry and resize go through it. A change of size
// runs ArrangeButtons at once, shown or not; a move alone lays nothing out. A
// size given by a parent layout (or by any QWidget* caller) arrives as a
// resize event, which arranges the buttons too. Qt defers the resize events of
// hidden widgets, so a hidden block sized through a QWidget* pointer has its
// buttons placed when it is shown.
class TBlocBtn : public QWidget {
    Q_OBJECT
    // The published properties, in their published order (the order in which
    // stored values are written and read back). Ctl3D and TabOrder have no Qt
    // meaning and are left out; TabStop maps onto the focus policy and Visible
    // onto the widget's own shown/hidden state.
    Q_PROPERTY(int BtnNumber READ BtnNumber WRITE SetBtnNumber)
    Q_PROPERTY(TAlign Align READ Align WRITE SetAlign)
    Q_PROPERTY(bool Autosize READ Autosize WRITE SetAutosize)
    Q_PROPERTY(TBlocDir BlocDirection READ BlocDirection WRITE SetBlocDirection)
    Q_PROPERTY(quint16 BordVertical READ BordVertical WRITE SetBordVertical)
    Q_PROPERTY(quint16 BordHorizontal READ BordHorizontal WRITE SetBordHorizontal)
    Q_PROPERTY(int BtnIndex READ BtnIndex WRITE SetBtnIndex)
    Q_PROPERTY(int BtnSpacing READ BtnSpacing WRITE SetBtnSpacing)
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
    Q_PROPERTY(TDownMode BtnDownMode READ BtnDownMode WRITE SetBtnDownMode)
    Q_PROPERTY(char FirstChar READ FirstChar WRITE SetFirstChar)
    Q_PROPERTY(bool SendBtn READ SendBtn WRITE SetSendBtn)
    Q_PROPERTY(bool TabStop READ TabStop WRITE SetTabStop)
    Q_PROPERTY(bool Visible READ Visible WRITE setVisible)

public:
    enum TBlocDir : std::uint8_t { bdHorizontal = 0, bdVertical = 1 };
    Q_ENUM(TBlocDir)
    enum TDownMode : std::uint8_t { dmNone = 0, dmOneMax = 1, dmAlwaysOne = 2, dmMulti = 3 };
    Q_ENUM(TDownMode)
    // Where the block asks to sit in its parent. The block only stores it: a
    // value other than alNone clears Autosize and selects ArrangeButtons as
    // Layout; placing the block inside its parent is the container's business.
    enum TAlign : std::uint8_t { alNone, alTop, alBottom, alLeft, alRight, alClient };
    Q_ENUM(TAlign)

    explicit TBlocBtn(QWidget* owner = nullptr);
    ~TBlocBtn() override;

    // BtnNumber := V creates or frees buttons; V below 0 is ignored.
    int BtnNumber() const { return LastIndex + 1; }
    void SetBtnNumber(int value);

    TAlign Align() const { return align_; }
    virtual void SetAlign(TAlign value);

    bool Autosize() const { return autosize_; }
    virtual void SetAutosize(bool value);

    TBlocDir BlocDirection() const { return blocDirection_; }
    void SetBlocDirection(TBlocDir value);

    quint16 BordVertical() const { return bordVertical_; }
    void SetBordVertical(quint16 value);

    quint16 BordHorizontal() const { return bordHorizontal_; }
    void SetBordHorizontal(quint16 value);

    int BtnIndex() const { return btnIndex_; }
    void SetBtnIndex(int value);

    int BtnSpacing() const { return btnSpacing_; }
    void SetBtnSpacing(int value);

    // The block's own enabled state (not its parent's).
    bool Enabled() const { return !testAttribute(Qt::WA_ForceDisabled); }
    virtual void SetEnabled(bool value);

    TDownMode BtnDownMode() const { return btnDownMode_; }
    virtual void SetBtnDownMode(TDownMode value);

    char FirstChar() const { return firstChar_; }
    void SetFirstChar(char value);

    bool SendBtn() const { return sendBtn_; }
    void SetSendBtn(bool value) { sendBtn_ = value; }

    bool TabStop() const { return (focusPolicy() & Qt::TabFocus) != 0; }
    void SetTabStop(bool value) { setFocusPolicy(value ? Qt::TabFocus : Qt::NoFocus); }

    bool Visible() const { return !isHidden(); }

    // Button i for 0 <= i <= LastIndex; nullptr otherwise.
    TSpeedButton* Buttons(int index) const;

    // The bounds of the block, in its parent's coordinates (as setGeometry).
    // A change of width or height runs ArrangeButtons; a move alone does not.
    virtual void SetBounds(int left, int top, int width, int height);
    // These hide QWidget's non-virtual setGeometry and resize, so that a call
    // on a TBlocBtn goes through SetBounds (a call through a QWidget* arrives
    // as a resize event instead, see above).
    void setGeometry(int x, int y, int w, int h) { SetBounds(x, y, w, h); }
    void setGeometry(const QRect& r) { SetBounds(r.x(), r.y(), r.width(), r.height()); }
    void resize(int w, int h) { SetBounds(geometry().x(), geometry().y(), w, h); }
    void resize(const QSize& s) { resize(s.width(), s.height()); }

    // The two layout routines.
    virtual void SizeToButtons();
    virtual void ArrangeButtons();

public slots:
    // The click handler given to every button.
    virtual void ButtonClick(QObject* sender);

signals:
    // After every button click. The sender is the clicked button when SendBtn
    // is true, else the block. An unconnected signal is the empty event.
    void OnClick(QObject* sender);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    using TLayoutProc = void (TBlocBtn::*)();

    QString CaptionOf(int index) const;
    void FreeButton(TSpeedButton* button);
    void RunLayout() { (this->*Layout)(); }
    // Sets a field that shapes the layout and runs the layout if it changed.
    template <typename T>
    void AssignAndLayOut(T& field, T value);

    // The block's own fields, in declaration order. LastIndex, ButtonList and
    // Layout keep the names the design documents give them; the others follow
    // the trailing-underscore convention of every class.
    int32_t LastIndex = -1;
    std::vector<TSpeedButton*> ButtonList;  // owned: entry i is button i
    quint16 bordVertical_ = 0;
    quint16 bordHorizontal_ = 0;
    int32_t btnSpacing_ = 0;
    bool autosize_ = false;
    TLayoutProc Layout = &TBlocBtn::ArrangeButtons;
    TBlocDir blocDirection_ = bdHorizontal;
    char firstChar_ = '0';
    TDownMode btnDownMode_ = dmNone;
    int32_t btnIndex_ = -1;
    bool sendBtn_ = false;

    // The alignment the block stores, the size the buttons were last arranged
    // for, and whether SetBounds is applying a size.
    TAlign align_ = alNone;
    QSize arrangedSize_{-1, -1};
    bool inSetBounds_ = false;
};
