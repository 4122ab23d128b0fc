// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProxyStyle>

// The application's style as it is, except for one icon that nothing shows
// at start: the arrow of a menu bar's extension button, which appears only
// when the window is too narrow for its menus. Reading it looks through every
// image format plug-in, so a hidden button is given it when it first shows,
// before it is drawn. User-interface thread only.
class TLateIconStyle final : public QProxyStyle {
    Q_OBJECT

public:
    // Takes `base` over, as QProxyStyle does.
    explicit TLateIconStyle(QStyle* base);

    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
