// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/WindowPlace.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QScreen>
#include <QWidget>

#include "mainwindow/FrameFit.h"
#include "mainwindow/ScreenFit.h"
#include "mainwindow/U_Palvo.h"
#include "views/Options.h"

namespace {

constexpr const char* Group = "fenetres";

// The windows a new one should rather not cover: those open beside the
// main window, not menus or tooltips.
QVector<QRect> OtherWindows(const QWidget* window, const QWidget* main) {
    QVector<QRect> others;
    for (const QWidget* w : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = w->windowType();
        if (w == window || w == main || !w->isVisible() ||
            (type != Qt::Window && type != Qt::Dialog && type != Qt::Tool))
            continue;
        others.append(w->frameGeometry());
    }
    return others;
}

}  // namespace

TWindowPlace::TWindowPlace(QWidget* window, TPalvos* main, const QString& key)
    : QObject(window),
      window_(window),
      main_(main),
      key_(key),
      kept_(Kept(key)),
      written_(kept_),
      design_(window->size()) {
    fit_ = new TFrameFit(window, [this](const QMargins& frame) { return Outer(frame); });
    window->installEventFilter(this);
    main->installEventFilter(this);
}

void TWindowPlace::Show() {
    // Placed before it is first shown, with the main window's frame for its
    // own: the window manager then frames it where it was put.
    if (!shown_) fit_->Put(TFrameFit::Frame(main_));
    window_->show();
}

QRect TWindowPlace::Kept(const QString& key) {
    const QRect kept = TOptions().value(key).toRect();
    return kept.isValid() ? kept : QRect();
}

void TWindowPlace::ForgetAll() {
    TOptions().remove(Group);
}

QRect TWindowPlace::Outer(const QMargins& frame) const {
    const QSize minimum =
        window_->minimumSizeHint().expandedTo(window_->minimumSize()).grownBy(frame);
    const QRect area = main_->screen()->availableGeometry();
    if (kept_.isValid()) {
        QVector<QRect> areas;
        for (const QScreen* screen : QGuiApplication::screens())
            areas.append(screen->availableGeometry());
        return BroughtInside(kept_, areas, area, minimum);
    }
    TBesideRoom room;
    room.main = main_->frameGeometry();
    room.panel = QRect(main_->Panel1->mapToGlobal(QPoint(0, 0)), main_->Panel1->size());
    room.available = area;
    room.others = OtherWindows(window_, main_);
    return PlaceBeside(design_.grownBy(frame), minimum, room);
}

void TWindowPlace::Keep() {
    // Written only when it moved: each write of the options is a safe write
    // to disk, and the program's end should not wait for one more.
    const QRect place = window_->frameGeometry();
    if (place == written_) return;
    written_ = place;
    TOptions().setValue(key_, place);
}

bool TWindowPlace::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == window_ && type == QEvent::Show) shown_ = true;
    if (watched == window_ && type == QEvent::Hide && shown_) Keep();
    if (watched == main_) {
        if (type == QEvent::Close && window_->isVisible()) Keep();
        // The main window is still being fitted to its frame: beside it.
        if ((type == QEvent::Move || type == QEvent::Resize) && !kept_.isValid()) fit_->Refit();
    }
    return QObject::eventFilter(watched, event);
}
