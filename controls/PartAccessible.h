// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAccessible>
#include <QAccessibleInterface>
#include <QPointer>
#include <QWidget>

// What screen readers meet of a part of a widget that is no widget of its
// own (a bar of a chart, the drawing area of a window): a read-only leaf
// whose parent is the widget's interface. A subclass gives its text, its
// place and its role. The widget's interface makes it, registers it
// (QAccessible::registerAccessibleInterface) and deletes it with itself.
class TPartAccessible : public QAccessibleInterface {
public:
    explicit TPartAccessible(QWidget* owner) : owner_(owner) {}

    bool isValid() const override { return owner_ != nullptr; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return owner_->window()->windowHandle(); }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(owner_);
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    void setText(QAccessible::Text, const QString&) override {}
    QAccessible::State state() const override {
        QAccessible::State state;
        state.readOnly = true;
        state.invisible = !owner_->isVisible();
        return state;
    }
    // The part's rectangle `inOwner` (in the owner's coordinates) on the screen.
    QRect OnScreen(const QRect& inOwner) const {
        return {owner_->mapToGlobal(inOwner.topLeft()), inOwner.size()};
    }

protected:
    QWidget* Owner() const { return owner_; }

private:
    QPointer<QWidget> owner_;
};
