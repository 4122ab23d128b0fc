// SPDX-License-Identifier: GPL-3.0-or-later
#include "program/LateIconStyle.h"

#include <QEvent>
#include <QMenuBar>
#include <QToolButton>

namespace {

// The extension button of the menu bar asking for its icon, while hidden.
// Qt names the button as it makes it, before it asks.
QToolButton* HiddenExtension(const QWidget* widget) {
    const auto* bar = qobject_cast<const QMenuBar*>(widget);
    if (bar == nullptr) return nullptr;
    auto* button =
        bar->findChild<QToolButton*>("qt_menubar_ext_button", Qt::FindDirectChildrenOnly);
    return button != nullptr && !button->isVisible() ? button : nullptr;
}

}  // namespace

TLateIconStyle::TLateIconStyle(QStyle* base) : QProxyStyle(base) {}

QIcon TLateIconStyle::standardIcon(StandardPixmap icon, const QStyleOption* option,
                                   const QWidget* widget) const {
    if (icon == SP_ToolBarHorizontalExtensionButton) {
        if (QToolButton* button = HiddenExtension(widget)) {
            // Watching is not a change of the style.
            button->installEventFilter(const_cast<TLateIconStyle*>(this));
            return {};
        }
    }
    return QProxyStyle::standardIcon(icon, option, widget);
}

bool TLateIconStyle::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show) {
        // Only the extension buttons are watched.
        auto* button = static_cast<QToolButton*>(watched);
        button->removeEventFilter(this);
        // Asked as Qt asks, through the button's style (a style sheet's, say):
        // shown, the button gets it at once.
        button->setIcon(button->style()->standardIcon(SP_ToolBarHorizontalExtensionButton, nullptr,
                                                      button->parentWidget()));
    }
    return QProxyStyle::eventFilter(watched, event);
}
