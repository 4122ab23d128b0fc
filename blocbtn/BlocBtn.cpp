// SPDX-License-Identifier: GPL-3.0-or-later
#include "blocbtn/BlocBtn.h"

#include <QChar>
#include <QResizeEvent>
#include <algorithm>

TBlocBtn::TBlocBtn(QWidget* owner) : QWidget(owner) {
    // The defaults are set in this order so that each setter sees the ones
    // before it. No button yet.
    LastIndex = -1;
    ButtonList.clear();
    // Through the setter, which also chooses ArrangeButtons as Layout.
    SetAutosize(false);
    // Unchanged, so nothing is laid out.
    SetBlocDirection(bdHorizontal);
    bordVertical_ = 0;
    bordHorizontal_ = 0;
    btnSpacing_ = 0;
    // No buttons yet: only the mode is stored.
    SetBtnDownMode(dmNone);
    btnIndex_ = -1;
    sendBtn_ = false;
    firstChar_ = '0';
    // The start size, then the two start buttons laid out in it.
    const QRect g = geometry();
    SetBounds(g.x(), g.y(), 40, 20);
    SetBtnNumber(2);
}

TBlocBtn::~TBlocBtn() {
    for (TSpeedButton* button : ButtonList) delete button;
    ButtonList.clear();
    LastIndex = -1;
}

QString TBlocBtn::CaptionOf(int index) const {
    const int code = (static_cast<unsigned char>(firstChar_) + index) % 256;
    return QString(QChar(static_cast<char16_t>(code)));  // the 8-bit code as Latin-1
}

void TBlocBtn::FreeButton(TSpeedButton* button) {
    if (button->InClick()) {
        // Freed from inside its own click (an OnClick handler that lowers
        // BtnNumber): it must outlive the click path, so it leaves the group,
        // stops reporting and goes with the next turn of the event loop.
        disconnect(button, nullptr, this, nullptr);
        button->SetGroupIndex(0);
        button->hide();
        button->deleteLater();
    } else {
        delete button;
    }
}

void TBlocBtn::SetBtnNumber(int value) {
    if (value < 0) return;  // outside the data model: ignored
    const int last = value - 1;
    if (last == LastIndex) return;
    if (last > LastIndex) {
        ButtonList.reserve(static_cast<size_t>(value));
        const bool enabled = Enabled();
        for (int i = LastIndex + 1; i <= last; ++i) {
            auto* button = new TSpeedButton(this);
            connect(button, &TSpeedButton::OnClick, this, &TBlocBtn::ButtonClick);
            button->SetCaption(CaptionOf(i));
            button->setEnabled(enabled);
            button->show();  // shown with the block (a child of a shown block needs it)
            ButtonList.push_back(button);
        }
    } else {
        if (last < btnIndex_) SetBtnIndex(last);
        for (int i = value; i <= LastIndex; ++i) FreeButton(ButtonList[static_cast<size_t>(i)]);
        ButtonList.resize(static_cast<size_t>(value));
    }
    LastIndex = last;
    SetBtnDownMode(btnDownMode_);
    RunLayout();
}

void TBlocBtn::SetAlign(TAlign value) {
    if (value != alNone) {
        // The block is to be sized by its parent: the flag is cleared, and (our
        // choice) the layout follows the flag, so property changes keep
        // arranging the buttons over the size the parent gives.
        autosize_ = false;
        Layout = &TBlocBtn::ArrangeButtons;
    }
    align_ = value;
}

void TBlocBtn::SetAutosize(bool value) {
    if (value) align_ = alNone;  // the base alignment, not this override
    Layout = value ? &TBlocBtn::SizeToButtons : &TBlocBtn::ArrangeButtons;
    autosize_ = value;
}

template <typename T>
void TBlocBtn::AssignAndLayOut(T& field, T value) {
    // Assigning the current value lays nothing out.
    if (value == field) return;
    field = value;
    RunLayout();
}

void TBlocBtn::SetBlocDirection(TBlocDir value) {
    AssignAndLayOut(blocDirection_, value);
}

void TBlocBtn::SetBordVertical(quint16 value) {
    AssignAndLayOut(bordVertical_, value);
}

void TBlocBtn::SetBordHorizontal(quint16 value) {
    AssignAndLayOut(bordHorizontal_, value);
}

void TBlocBtn::SetBtnSpacing(int value) {
    AssignAndLayOut(btnSpacing_, value);
}

void TBlocBtn::SetBtnIndex(int value) {
    if (value > LastIndex) return;
    if (btnIndex_ >= 0) ButtonList[static_cast<size_t>(btnIndex_)]->SetDown(false);
    btnIndex_ = value;
    if (value >= 0) ButtonList[static_cast<size_t>(value)]->SetDown(true);
}

void TBlocBtn::SetEnabled(bool value) {
    if (value == Enabled()) return;
    QWidget::setEnabled(value);
    for (TSpeedButton* button : ButtonList) button->setEnabled(value);
}

void TBlocBtn::SetBtnDownMode(TDownMode value) {
    btnDownMode_ = value;
    if (LastIndex < 0) return;
    for (int i = 0; i <= LastIndex; ++i) {
        TSpeedButton* button = ButtonList[static_cast<size_t>(i)];
        switch (value) {
            case dmNone:
                button->SetGroupIndex(0);
                button->SetDown(false);
                button->SetAllowAllUp(true);
                break;
            case dmOneMax:
                button->SetGroupIndex(1);
                button->SetDown(false);
                button->SetAllowAllUp(true);
                break;
            case dmAlwaysOne:
                button->SetGroupIndex(1);
                button->SetAllowAllUp(false);
                break;
            case dmMulti:
                button->SetGroupIndex(i + 1);
                button->SetAllowAllUp(true);
                break;
        }
    }
    if (value == dmAlwaysOne && btnIndex_ == -1) btnIndex_ = 0;
    if (btnIndex_ >= 0) ButtonList[static_cast<size_t>(btnIndex_)]->SetDown(true);
}

void TBlocBtn::SetFirstChar(char value) {
    firstChar_ = value;
    for (int i = 0; i <= LastIndex; ++i) {
        ButtonList[static_cast<size_t>(i)]->SetCaption(CaptionOf(i));
    }
}

TSpeedButton* TBlocBtn::Buttons(int index) const {
    if (index < 0 || index > LastIndex) return nullptr;
    return ButtonList[static_cast<size_t>(index)];
}

void TBlocBtn::ButtonClick(QObject* sender) {
    for (int i = 0; i <= LastIndex; ++i) {
        if (ButtonList[static_cast<size_t>(i)] == sender) {
            btnIndex_ = i;  // the field itself: no Down state is touched
            break;
        }
    }
    emit OnClick(sendBtn_ ? sender : static_cast<QObject*>(this));
}

void TBlocBtn::SetBounds(int left, int top, int width, int height) {
    const QSize before = size();
    // While the geometry is applied, a shown block receives its resize event
    // at once; the arrangement below is the one that counts.
    inSetBounds_ = true;
    QWidget::setGeometry(left, top, width, height);
    inSetBounds_ = false;
    if (size() != before) ArrangeButtons();
}

void TBlocBtn::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A size from outside SetBounds: a parent layout, or a QWidget* caller
    // (for a hidden block, delivered when it is shown).
    if (!inSetBounds_ && event->size() != arrangedSize_) ArrangeButtons();
}

void TBlocBtn::SizeToButtons() {
    if (LastIndex < 0) return;
    const int count = LastIndex + 1;
    const int s = btnSpacing_;
    const int w0 = ButtonList[0]->width();
    const int h0 = ButtonList[0]->height();
    int contentWidth;
    int contentHeight;
    if (blocDirection_ == bdHorizontal) {
        contentWidth = count * (w0 + s) - s;
        contentHeight = h0;
    } else {
        contentWidth = w0;
        contentHeight = count * (h0 + s) - s;
    }
    const QSize before = size();
    const QRect g = geometry();
    SetBounds(g.x(), g.y(), contentWidth + 2 * bordVertical_, contentHeight + 2 * bordHorizontal_);
    // Our choice: when the fitted size is the current one, SetBounds arranged
    // nothing, so the buttons are arranged here (new ones never stay at 0, 0).
    if (size() == before) ArrangeButtons();
}

void TBlocBtn::ArrangeButtons() {
    arrangedSize_ = size();
    if (LastIndex < 0) return;
    const int count = LastIndex + 1;
    const int s = btnSpacing_;
    const int gaps = LastIndex * s;
    int avail;
    int bw;
    int bh;
    int stepX;
    int stepY;
    if (blocDirection_ == bdHorizontal) {
        avail = width() - 2 * bordVertical_ - gaps;
        bw = avail / count;
        bh = height() - 2 * bordHorizontal_;
        stepX = bw + s;
        stepY = 0;
    } else {
        bw = width() - 2 * bordVertical_;
        avail = height() - 2 * bordHorizontal_ - gaps;
        bh = avail / count;
        stepX = 0;
        stepY = bh + s;
    }
    const int r = avail % count;
    const int k = count - r;
    int x = bordVertical_;
    int y = bordHorizontal_;
    for (int i = 0; i <= LastIndex; ++i) {
        if (i == k) {
            if (blocDirection_ == bdHorizontal) {
                ++bw;
                ++stepX;
            } else {
                ++bh;
                ++stepY;
            }
        }
        // A block smaller than its margins and gaps gives empty buttons.
        ButtonList[static_cast<size_t>(i)]->setGeometry(x, y, std::max(bw, 0), std::max(bh, 0));
        x += stepX;
        y += stepY;
    }
    update();
}
