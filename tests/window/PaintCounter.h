/*
 * Installs itself as an event filter on the watched object, adds one to count for each paint
 * event, and passes every event on.
 */
#pragma once

#include <QEvent>
#include <QObject>

// Counts the paint events a widget receives.
class PaintCounter final : public QObject {
public:
    explicit PaintCounter(QObject* watched) { watched->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++count;
        return false;
    }
};
