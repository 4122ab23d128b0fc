// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/ValueCell.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace {

// Static text with the label's text behind the text interface.
class ValueCellAccessible final : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    // The cell is always passed as a TValueCell, since the factory creates this interface for no
    // other class.
    explicit ValueCellAccessible(TValueCell* cell)
        : QAccessibleWidget(cell, QAccessible::StaticText) {}

    // Screen readers that ask for the text interface get this object; every other interface type
    // falls back to the widget's own handling.
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text t) const override {
        // Only the Value text is redirected to the label's text; the name and the other texts come
        // from the widget, so the accessible name set on the cell stays its name.
        if (t == QAccessible::Value) return Text();
        return QAccessibleWidget::text(t);
    }

    // Nothing is selected, nothing can be: the cell is read, not edited.
    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    // The range is start up to end, exclusive. For "1 320 Hz", text(2, 5) takes three characters
    // from index 2 and returns "320".
    QString text(int start, int end) const override { return Text().mid(start, end - start); }
    int characterCount() const override { return static_cast<int>(Text().size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* start, int* end) const override {
        *start = *end = offset;
        return {};
    }

private:
    // The static_cast is only sound because every instance wraps a TValueCell, which derives from
    // QLabel.
    QString Text() const { return static_cast<const QLabel*>(widget())->text(); }
};

// Returning nullptr for other class names lets Qt fall back to its other factories and default
// interfaces.
QAccessibleInterface* CreateValueCellAccessible(const QString& className, QObject* object) {
    if (className != QLatin1String("TValueCell") || !object->isWidgetType()) return nullptr;
    return new ValueCellAccessible(static_cast<TValueCell*>(object));
}

}  // namespace

TValueCell::TValueCell(const QString& accessibleName, QWidget* parent) : QLabel(parent) {
    // The factory is installed once, when the first cell is built, through a function-local static
    // initialised by a comma expression. Later cells skip it.
    static const bool accessible = (QAccessible::installFactory(CreateValueCellAccessible), true);
    Q_UNUSED(accessible);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setAccessibleName(accessibleName);
    setTextInteractionFlags(Qt::TextSelectableByMouse);
}

void TValueCell::SetText(const QString& text) {
    const QString before = QLabel::text();
    // Setting the same text again changes nothing and sends no accessibility event.
    if (text == before) return;
    setText(text);
    if (QAccessible::isActive()) {
        // The event reports the whole old text replaced by the whole new text at position 0. It is
        // only built while an assistive client is active.
        QAccessibleTextUpdateEvent update(this, 0, before, text);
        QAccessible::updateAccessibility(&update);
    }
}
