// SPDX-License-Identifier: GPL-3.0-or-later
// The button block TBlocBtn: construction, properties, down modes and clicks,
// and its layout. The two tables run small scripts
// against a block; the commands are listed at Rig::run.

#include <QHBoxLayout>
#include <QMetaProperty>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <memory>

#include "blocbtn/BlocBtn.h"

namespace {

// Clicks at the centre of the button's own rect, so the press lands inside the button wherever it
// sits in the block. The button pointer is dereferenced, so it must not be null.
void clickButton(TSpeedButton* button) {
    QTest::mouseClick(button, Qt::LeftButton, Qt::KeyboardModifiers(), button->rect().center());
}

// A block inside a plain container (`frame`) inside a top-level host. The host
// is shown at once for a "shown" rig and only when a script needs it (a parent
// layout) otherwise, so every script runs on a block not yet shown as well.
struct Rig {
    // Owns the frame and, through it, the block and its buttons. As a member it destroys them all
    // when the rig goes out of scope.
    QWidget host;
    // A child of host filling it at 400 x 300. The hbox command gives it a layout that then sizes
    // the block.
    QWidget* frame;
    // Owned by the frame. Every script command and every check goes through this pointer.
    TBlocBtn* block;
    QStringList clicks;  // one entry per OnClick, as the handler saw it

    // The handler uses the block as its context object, so it is disconnected when the block dies.
    // It reads BtnIndex and Down at signal time, so each entry shows the state a handler sees
    // during the click, e.g. "3:down:btn".
    Rig() {
        host.resize(400, 300);
        frame = new QWidget(&host);
        frame->setGeometry(0, 0, 400, 300);
        block = new TBlocBtn(frame);
        QObject::connect(block, &TBlocBtn::OnClick, block, [this](QObject* sender) {
            const int i = block->BtnIndex();
            // Buttons gives nullptr for an index outside the buttons (buttonsBeyondLastIndex
            // checks it), hence the null tests below.
            TSpeedButton* button = block->Buttons(i);
            QString entry = QString::number(i) + (button && button->Down() ? ":down" : ":up");
            // ":btn" is added when the clicked button itself is the sender, nothing when the block
            // is, and ":?" for any other sender. An unexpected sender therefore breaks the string
            // comparison.
            if (sender == button && button) {
                entry += ":btn";
            } else if (sender != block) {
                entry += ":?";
            }
            clicks << entry;
        });
    }

    // Returns false when the window is not exposed in time. Callers wrap it in QVERIFY or end
    // their script with false.
    bool show() {
        host.show();
        return QTest::qWaitForWindowExposed(&host);
    }

    // Splitting a text without commas gives one part, and an empty text gives one empty part, so
    // v[0] always exists (0 when the part is not a number). Commands that read v[1] and beyond
    // need that many parts, e.g. "8,416,193,20" gives {8, 416, 193, 20}.
    static QList<int> ints(const QString& text) {
        QList<int> values;
        for (const QString& part : text.split(QLatin1Char(','))) values << part.trimmed().toInt();
        return values;
    }

    // Any name not listed, "multi" included, maps to dmMulti, so a misspelt mode still runs as
    // multi.
    static TBlocBtn::TDownMode mode(const QString& name) {
        if (name == QLatin1String("none")) return TBlocBtn::dmNone;
        if (name == QLatin1String("onemax")) return TBlocBtn::dmOneMax;
        if (name == QLatin1String("always")) return TBlocBtn::dmAlwaysOne;
        return TBlocBtn::dmMulti;
    }

    // The position in the list is cast to TAlign. The cast gives the right value only while the
    // names follow the order of TAlign's enumerators, "none" first.
    static TBlocBtn::TAlign align(const QString& name) {
        static const QStringList names{"none", "top", "bottom", "left", "right", "client"};
        return static_cast<TBlocBtn::TAlign>(names.indexOf(name));
    }

    // Commands, separated by ';':
    //   n=V BtnNumber   dir=h|v   bv=V BordVertical   bh=V BordHorizontal
    //   sp=V BtnSpacing   auto=0|1   align=none|top|...|client
    //   bounds=x,y,w,h SetBounds   geom=x,y,w,h setGeometry   resize=w,h
    //   move=x,y   btngeom=i,x,y,w,h (one button, by hand)
    //   hbox=w,h  the frame gets a QHBoxLayout holding the block, the host is
    //             shown and the frame resized to w x h: the layout sizes the block
    //   mode=none|onemax|always|multi   idx=V BtnIndex   first=C FirstChar
    //   firstcode=V FirstChar by code   send=0|1   enabled=0|1
    //   click=i a mouse click on button i   clickat=x,y a click on the block
    // Returns false (after a failure message) when a command is unknown.
    bool run(const QString& script) {
        // SkipEmptyParts drops the empty items left by a trailing or doubled ';'. Each item is
        // split at its first '=': field 1 onward keeps any later '=' in the value.
        for (const QString& item : script.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QString command = item.section(QLatin1Char('='), 0, 0).trimmed();
            const QString value = item.section(QLatin1Char('='), 1).trimmed();
            // Parsed for every command, even those that read the value as text (dir, align, mode,
            // first).
            const QList<int> v = ints(value);
            if (command == QLatin1String("n")) {
                block->SetBtnNumber(v[0]);
            } else if (command == QLatin1String("dir")) {
                block->SetBlocDirection(value == QLatin1String("v") ? TBlocBtn::bdVertical
                                                                    : TBlocBtn::bdHorizontal);
            } else if (command == QLatin1String("bv")) {
                block->SetBordVertical(static_cast<quint16>(v[0]));
            } else if (command == QLatin1String("bh")) {
                block->SetBordHorizontal(static_cast<quint16>(v[0]));
            } else if (command == QLatin1String("sp")) {
                block->SetBtnSpacing(v[0]);
            } else if (command == QLatin1String("auto")) {
                block->SetAutosize(v[0] != 0);
            } else if (command == QLatin1String("align")) {
                block->SetAlign(align(value));
            } else if (command == QLatin1String("bounds")) {
                block->SetBounds(v[0], v[1], v[2], v[3]);
            } else if (command == QLatin1String("geom")) {
                block->setGeometry(v[0], v[1], v[2], v[3]);
            } else if (command == QLatin1String("resize")) {
                block->resize(v[0], v[1]);
            } else if (command == QLatin1String("move")) {
                block->move(v[0], v[1]);
            } else if (command == QLatin1String("btngeom")) {
                // Places one button by hand. A later check then shows whether a move or a
                // same-size resize laid the buttons out again.
                block->Buttons(v[0])->setGeometry(v[1], v[2], v[3], v[4]);
            } else if (command == QLatin1String("hbox")) {
                // The layout is created only once, so a second hbox just resizes the frame.
                // QHBoxLayout(frame) installs itself as the frame's layout.
                if (frame->layout() == nullptr) {
                    auto* layout = new QHBoxLayout(frame);
                    // With no margins and no spacing the block gets exactly the frame's size, e.g.
                    // hbox=193,20 gives the block 0,0,193,20.
                    layout->setContentsMargins(0, 0, 0, 0);
                    layout->setSpacing(0);
                    layout->addWidget(block);
                }
                // A parent layout needs the host shown, even for a hidden rig. If the window is
                // never exposed, the script fails here.
                if (!show()) {
                    qWarning("host not exposed");
                    return false;
                }
                // Only the frame is resized. The block's geometry comes from the layout.
                frame->resize(v[0], v[1]);
            } else if (command == QLatin1String("mode")) {
                block->SetBtnDownMode(mode(value));
            } else if (command == QLatin1String("idx")) {
                block->SetBtnIndex(v[0]);
            } else if (command == QLatin1String("first")) {
                // Takes the first Latin-1 byte of the value, so "first=A" sets 'A'. The value must
                // not be empty.
                block->SetFirstChar(value.toLatin1().at(0));
            } else if (command == QLatin1String("firstcode")) {
                // The number is cast to char, so codes above 127, e.g. 253, keep their byte value.
                block->SetFirstChar(static_cast<char>(v[0]));
            } else if (command == QLatin1String("send")) {
                block->SetSendBtn(v[0] != 0);
            } else if (command == QLatin1String("enabled")) {
                block->SetEnabled(v[0] != 0);
            } else if (command == QLatin1String("click")) {
                // A real mouse click, so it goes through the button's own event handling and not a
                // direct call.
                clickButton(block->Buttons(v[0]));
            } else if (command == QLatin1String("clickat")) {
                // The point is in the block's own coordinates, so it can hit the borders and the
                // gaps between buttons.
                QTest::mouseClick(block, Qt::LeftButton, Qt::KeyboardModifiers(),
                                  QPoint(v[0], v[1]));
            } else {
                // Stops at the first unknown command; the commands before it have already run.
                qWarning("unknown command %s", qPrintable(item));
                return false;
            }
        }
        return true;
    }

    // Geometries are relative to the block, in button order.
    QList<QRect> buttonRects() const {
        QList<QRect> rects;
        for (int i = 0; i < block->BtnNumber(); ++i) rects << block->Buttons(i)->geometry();
        return rects;
    }

    // The indexes of the down buttons in ascending order, separated by spaces, e.g. "2 9". The
    // string is empty when no button is down.
    QString downButtons() const {
        QStringList down;
        for (int i = 0; i < block->BtnNumber(); ++i) {
            if (block->Buttons(i)->Down()) down << QString::number(i);
        }
        return down.join(QLatin1Char(' '));
    }

    // With FirstChar '0' and ten buttons this gives "0123456789".
    QString captions() const {
        QString text;
        for (int i = 0; i < block->BtnNumber(); ++i) text += block->Buttons(i)->Caption();
        return text;
    }
};

// Buttons side by side: one rect per x, all `y`, `h` high, widths as given.
QList<QRect> row(const QList<int>& xs, const QList<int>& widths, int y, int h) {
    QList<QRect> rects;
    for (int i = 0; i < xs.size(); ++i) rects << QRect(xs[i], y, widths[i], h);
    return rects;
}

// The vertical twin of row: one rect per y, all at x and w wide, heights as given.
QList<QRect> column(const QList<int>& ys, const QList<int>& heights, int x, int w) {
    QList<QRect> rects;
    for (int i = 0; i < ys.size(); ++i) rects << QRect(x, ys[i], w, heights[i]);
    return rects;
}

// Count copies of value. For example, repeat(19, 7) + repeat(20, 3) are the widths of kTen193: 7 ×
// 19 + 3 × 20 = 193.
QList<int> repeat(int value, int count) {
    return QList<int>(count, value);
}

// The main window's blocks: 193 x 20, ten buttons.
const QList<QRect> kTen193 =
    row({0, 19, 38, 57, 76, 95, 114, 133, 153, 173}, repeat(19, 7) + repeat(20, 3), 0, 20);
// The same with BtnSpacing 2.
const QList<QRect> kTen193Spacing2 =
    row({0, 19, 38, 57, 76, 95, 115, 135, 155, 175}, repeat(17, 5) + repeat(18, 5), 0, 20);
// Vertical 30 x 100, four buttons, BordHorizontal 5.
const QList<QRect> kVertical = column({5, 27, 49, 72}, {22, 22, 23, 23}, 0, 30);
// Autosize on, with a border and spacing, then two buttons.
const QList<QRect> kAutosize = {QRect(3, 0, 23, 22), QRect(30, 0, 23, 22)};

}  // namespace

// QTEST_MAIN runs each private slot as one test. A slot ending in _data fills the table for the
// slot of the same name.
class TestBlocBtn : public QObject {
    Q_OBJECT

private slots:
    void newBlockHasTwoButtonsAndTheDefaults();
    void publishedPropertiesInOrder();
    void buttonsShareTheBlockEvenly_data();
    void buttonsShareTheBlockEvenly();
    void downModeRulesTheButtons_data();
    void downModeRulesTheButtons();
    void sizeThroughQWidgetPointer();
    void growAndShrink();
    void negativeBtnNumberIsIgnored();
    void buttonsBeyondLastIndex();
    void autosizeAndAlign();
    void enabledReachesTheButtons();
    void clickSignalWithoutConnection();
    void handlerMayLowerBtnNumber();
    void destructionFreesTheButtons();
};

void TestBlocBtn::newBlockHasTwoButtonsAndTheDefaults() {
    Rig rig;
    TBlocBtn* block = rig.block;
    QCOMPARE(block->size(), QSize(40, 20));
    QCOMPARE(block->BtnNumber(), 2);
    QCOMPARE(rig.captions(), QStringLiteral("01"));
    QCOMPARE(rig.buttonRects(), (QList<QRect>{QRect(0, 0, 20, 20), QRect(20, 0, 20, 20)}));
    QCOMPARE(rig.downButtons(), QString());
    QCOMPARE(block->BtnIndex(), -1);
    QCOMPARE(block->Align(), TBlocBtn::alNone);
    QCOMPARE(block->Autosize(), false);
    QCOMPARE(block->BlocDirection(), TBlocBtn::bdHorizontal);
    QCOMPARE(block->BordVertical(), quint16(0));
    QCOMPARE(block->BordHorizontal(), quint16(0));
    QCOMPARE(block->BtnSpacing(), 0);
    QCOMPARE(block->Enabled(), true);
    QCOMPARE(block->BtnDownMode(), TBlocBtn::dmNone);
    QCOMPARE(block->FirstChar(), '0');
    QCOMPARE(block->SendBtn(), false);
    QCOMPARE(block->TabStop(), false);
    QCOMPARE(block->Visible(), true);
    for (int i = 0; i < 2; ++i) {
        TSpeedButton* button = block->Buttons(i);
        // Each button is the block's child both as widget and as object, so the block owns them.
        QCOMPARE(button->parentWidget(), block);
        QCOMPARE(button->parent(), block);
        QCOMPARE(button->GroupIndex(), 0);
        QCOMPARE(button->AllowAllUp(), true);  // dmNone re-applied after creation
    }
    // A block without owner is built the same way.
    TBlocBtn alone;
    // A block without a parent must lay out its two 20 x 20 buttons just like one with a parent.
    QCOMPARE(alone.size(), QSize(40, 20));
    QCOMPARE(alone.Buttons(1)->geometry(), QRect(20, 0, 20, 20));
}

void TestBlocBtn::publishedPropertiesInOrder() {
    const QMetaObject& meta = TBlocBtn::staticMetaObject;
    QStringList names;
    // propertyOffset skips the properties inherited from QWidget and its bases, so only TBlocBtn's
    // own are listed, in declaration order.
    for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i) {
        names << QString::fromLatin1(meta.property(i).name());
    }
    // The published order; Ctl3D and TabOrder have no Qt meaning and are left out.
    QCOMPARE(names, (QStringList{"BtnNumber", "Align", "Autosize", "BlocDirection", "BordVertical",
                                 "BordHorizontal", "BtnIndex", "BtnSpacing", "Enabled",
                                 "BtnDownMode", "FirstChar", "SendBtn", "TabStop", "Visible"}));
    // The properties act when assigned through the meta-object too.
    Rig rig;
    // setProperty returns true only when a declared property was written, so these checks also
    // prove each name is declared.
    QVERIFY(rig.block->setProperty("BtnNumber", 10));
    // The enum and char values are wrapped with QVariant::fromValue so that their types match the
    // declared properties.
    QVERIFY(rig.block->setProperty("BtnDownMode", QVariant::fromValue(TBlocBtn::dmAlwaysOne)));
    QVERIFY(rig.block->setProperty("FirstChar", QVariant::fromValue('A')));
    // Switching to dmAlwaysOne with no index is expected to press button 0 and set BtnIndex to 0.
    QCOMPARE(rig.downButtons(), QStringLiteral("0"));
    QCOMPARE(rig.captions(), QStringLiteral("ABCDEFGHIJ"));
    QCOMPARE(rig.block->property("BtnIndex").toInt(), 0);
    QVERIFY(rig.block->setProperty("TabStop", true));
    QCOMPARE(rig.block->focusPolicy(), Qt::TabFocus);
    QVERIFY(rig.block->setProperty("Visible", false));
    // isHidden is true after Visible false even though the window was never shown.
    QVERIFY(rig.block->isHidden());
}

// ---------------------------------------------------------------------------
// The layout arithmetic. Every row runs twice: on a block whose
// window is not shown yet and on a shown one.

void TestBlocBtn::buttonsShareTheBlockEvenly_data() {
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("script");
    QTest::addColumn<QRect>("blockRect");
    QTest::addColumn<QList<QRect>>("buttons");

    // Adds each case twice, tagged [hidden] and [shown], so every layout is checked before and
    // after the window is shown.
    const auto add = [](const char* name, const QString& script, const QRect& blockRect,
                        const QList<QRect>& buttons) {
        for (const bool shown : {false, true}) {
            const QByteArray tag = QByteArray(name) + (shown ? " [shown]" : " [hidden]");
            QTest::newRow(tag.constData()) << shown << script << blockRect << buttons;
        }
    };

    // Each layout reached by the plainest script.
    add("193x20 ten buttons", "n=10; bounds=8,416,193,20", QRect(8, 416, 193, 20), kTen193);
    // The nine gaps of 2 take 18 of the 193 pixels, leaving 175 for ten buttons: five of 17 and
    // five of 18 (85 + 90 = 175).
    add("193x20 ten buttons, spacing 2", "n=10; bounds=8,416,193,20; sp=2", QRect(8, 416, 193, 20),
        kTen193Spacing2);
    // A border of 5 at top and bottom leaves 90 of 100 pixels. The heights are 22, 22, 23, 23 from
    // y 5, so the buttons start at 5, 27, 49, 72.
    add("vertical 30x100 four buttons, border 5", "dir=v; n=4; bh=5; bounds=0,0,30,100",
        QRect(0, 0, 30, 100), kVertical);
    // The fitted width is 3 + 23 + 4 + 23 + 3 = 56 and the height 22. The buttons sit at x 3 and
    // 30.
    add("autosize sequence", "n=0; auto=1; bv=3; sp=4; n=2", QRect(0, 0, 56, 22), kAutosize);

    // The same sizes reached in other ways.
    add("ten buttons, size first", "bounds=8,416,193,20; n=10", QRect(8, 416, 193, 20), kTen193);
    add("ten buttons by setGeometry", "n=10; geom=8,416,193,20", QRect(8, 416, 193, 20), kTen193);
    // resize keeps the block at its default position, 0,0.
    add("ten buttons by resize", "n=10; resize=193,20", QRect(0, 0, 193, 20), kTen193);
    add("spacing before bounds", "sp=2; n=10; bounds=8,416,193,20", QRect(8, 416, 193, 20),
        kTen193Spacing2);
    add("vertical, direction last", "n=4; bh=5; bounds=0,0,30,100; dir=v", QRect(0, 0, 30, 100),
        kVertical);
    // Borders that are set and then removed must leave the plain ten-button layout.
    add("border removed again", "n=10; bounds=8,416,193,20; bv=4; bh=3; bv=0; bh=0",
        QRect(8, 416, 193, 20), kTen193);

    // Sized by a parent layout (the host is shown for it).
    add("parent QHBoxLayout, ten buttons", "n=10; hbox=193,20", QRect(0, 0, 193, 20), kTen193);
    add("parent QHBoxLayout, spacing 2", "n=10; sp=2; hbox=193,20", QRect(0, 0, 193, 20),
        kTen193Spacing2);
    add("parent QHBoxLayout, vertical", "dir=v; n=4; bh=5; hbox=30,100", QRect(0, 0, 30, 100),
        kVertical);
    // The last hbox must win over the zero bounds set by hand just before it.
    add("parent QHBoxLayout, resized twice", "n=10; hbox=300,50; bounds=0,0,0,0; hbox=193,20",
        QRect(0, 0, 193, 20), kTen193);
    // Autosize and client alignment are set, yet the parent layout's 193 x 20 must decide the
    // size. The buttons share it with spacing 2.
    add("aligned block sized by its parent", "n=10; auto=1; align=client; sp=2; hbox=193,20",
        QRect(0, 0, 193, 20), kTen193Spacing2);

    // Moves lay nothing out: a button placed by hand stays where it is.
    add("move alone", "n=10; bounds=8,416,193,20; btngeom=0,5,5,5,5; move=20,30",
        QRect(20, 30, 193, 20), QList<QRect>{QRect(5, 5, 5, 5)} + kTen193.mid(1));
    add("SetBounds move alone", "n=10; bounds=8,416,193,20; btngeom=0,5,5,5,5; bounds=1,2,193,20",
        QRect(1, 2, 193, 20), QList<QRect>{QRect(5, 5, 5, 5)} + kTen193.mid(1));
    // Resizing to the size the block already has must not lay out again: button 9 stays where it
    // was placed.
    add("same size again", "n=10; bounds=8,416,193,20; btngeom=9,5,5,5,5; resize=193,20",
        QRect(8, 416, 193, 20), kTen193.mid(0, 9) + QList<QRect>{QRect(5, 5, 5, 5)});

    // Autosize.
    add("autosize alone changes no size", "auto=1", QRect(0, 0, 40, 20),
        (QList<QRect>{QRect(0, 0, 20, 20), QRect(20, 0, 20, 20)}));
    // The spacing then refits the block: 20 + 4 + 20 = 44 wide.
    add("autosize, then spacing resizes", "auto=1; sp=4", QRect(0, 0, 44, 20),
        (QList<QRect>{QRect(0, 0, 20, 20), QRect(24, 0, 20, 20)}));
    // bh=2 at top and bottom, three 22-high buttons 1 apart: 2 + 22 + 1 + 22 + 1 + 22 + 2 = 72
    // high, with buttons at y 2, 25, 48.
    add("autosize vertical", "n=0; auto=1; dir=v; bh=2; sp=1; n=3", QRect(0, 0, 23, 72),
        column({2, 25, 48}, repeat(22, 3), 0, 23));
    // Our choice: a fitted size equal to the current one still arranges the
    // buttons, so that new buttons never stay at (0, 0).
    add("autosize, same fitted size arranges", "n=0; auto=1; n=2; n=0; n=2", QRect(0, 0, 46, 22),
        (QList<QRect>{QRect(0, 0, 23, 22), QRect(23, 0, 23, 22)}));
    // An explicit size with Autosize true arranges over the given size.
    add("autosize, then SetBounds", "n=0; auto=1; n=2; bounds=0,0,100,30", QRect(0, 0, 100, 30),
        (QList<QRect>{QRect(0, 0, 50, 30), QRect(50, 0, 50, 30)}));
    // Our choice: Align other than alNone makes Layout ArrangeButtons.
    add("align makes layout arrange", "auto=1; align=top; sp=2", QRect(0, 0, 40, 20),
        (QList<QRect>{QRect(0, 0, 19, 20), QRect(21, 0, 19, 20)}));

    // Sizes below the margins: empty buttons, never a crash.
    add("below the margins", "n=10; bv=3; bounds=0,0,5,20", QRect(0, 0, 5, 20),
        row({3, 3, 3, 3, 3, 3, 3, 3, 3, 3}, repeat(0, 10), 0, 20));
    // Borders 10 and 15 on a 0 x 0 block: the first button is expected at 10,15, the second at x
    // 0, both empty.
    add("negative button sizes", "bv=10; bh=15; bounds=0,0,0,0", QRect(0, 0, 0, 0),
        (QList<QRect>{QRect(10, 15, 0, 0), QRect(0, 15, 0, 0)}));
    // Spacing -5 makes the buttons overlap: 30 + 2 × 5 = 40 is shared as 13, 13, 14 at x 0, 8 (0 +
    // 13 - 5) and 16.
    add("negative spacing", "n=3; sp=-5; bounds=0,0,30,10", QRect(0, 0, 30, 10),
        row({0, 8, 16}, {13, 13, 14}, 0, 10));
    // With no buttons, changing the spacing must still work on an empty list.
    add("empty block", "n=0; bounds=0,0,50,50; sp=3", QRect(0, 0, 50, 50), QList<QRect>{});
}

// Runs the script on a fresh rig. A hidden row shows the host only after the checks, then checks
// again that showing changed nothing.
void TestBlocBtn::buttonsShareTheBlockEvenly() {
    QFETCH(bool, shown);
    QFETCH(QString, script);
    QFETCH(QRect, blockRect);
    QFETCH(QList<QRect>, buttons);

    Rig rig;
    if (shown) QVERIFY(rig.show());
    QVERIFY(rig.run(script));
    QCOMPARE(rig.block->geometry(), blockRect);
    QCOMPARE(rig.buttonRects(), buttons);
    // Showing the block afterwards changes nothing.
    if (!shown) {
        QVERIFY(rig.show());
        QCOMPARE(rig.block->geometry(), blockRect);
        QCOMPARE(rig.buttonRects(), buttons);
    }
}

// ---------------------------------------------------------------------------
// The down modes, BtnIndex and the click path. Every row starts
// from a shown block of ten buttons, 193 x 20, dmNone; clicks are real mouse
// clicks. `clicks` lists every OnClick as "index:down|up[:btn]" (the clicked
// button's Down state as the handler sees it; ":btn" when the sender is the
// button rather than the block).

void TestBlocBtn::downModeRulesTheButtons_data() {
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("down");
    QTest::addColumn<int>("btnIndex");
    QTest::addColumn<QString>("clicks");
    QTest::addColumn<QString>("captions");  // null: not checked

    // A null QString in the captions column skips the caption check. The "" literals elsewhere are
    // empty but not null, so they are compared.
    const QString n;
    // clang-format off
    QTest::newRow("none: nothing stays down")         << "click=2; click=2" << "" << 2 << "2:up 2:up" << n;
    // In dmNone, setting the index alone presses no button.
    QTest::newRow("none: index 3 presses nothing")    << "idx=3" << "" << 3 << "" << n;
    QTest::newRow("none: index 3, then click 5")      << "idx=3; click=5" << "" << 5 << "5:up" << n;
    QTest::newRow("onemax: at most one")              << "mode=onemax; click=3; click=5" << "5" << 5 << "3:down 5:down" << n;
    QTest::newRow("onemax: click 3 twice")            << "mode=onemax; click=3; click=3" << "" << 3 << "3:down 3:up" << n;
    // Setting BtnNumber to its current value must not press the index again, while other counts
    // (6, 4, 12) must.
    QTest::newRow("onemax: same BtnNumber, no re-press") << "mode=onemax; click=3; click=3; n=10" << "" << 3 << "3:down 3:up" << n;
    QTest::newRow("onemax: BtnNumber 6 re-presses 3") << "mode=onemax; click=3; click=3; n=6" << "3" << 3 << "3:down 3:up" << n;
    QTest::newRow("onemax: BtnNumber 4 re-presses 3") << "mode=onemax; click=3; click=3; n=4" << "3" << 3 << "3:down 3:up" << n;
    QTest::newRow("onemax: BtnNumber 12 re-presses 3") << "mode=onemax; click=3; click=3; n=12" << "3" << 3 << "3:down 3:up" << n;
    // Shrinking to 3 moves index 3 to the last button, 2, and presses it.
    QTest::newRow("onemax: BtnNumber 3 presses 2")    << "mode=onemax; click=3; click=3; n=3" << "2" << 2 << "3:down 3:up" << n;
    QTest::newRow("multi: click 4 twice")             << "mode=multi; click=4; click=4" << "" << 4 << "4:down 4:up" << n;
    QTest::newRow("multi: independent toggles")       << "mode=multi; click=2; click=6; click=9; click=6" << "2 9" << 6 << "2:down 6:down 9:down 6:up" << n;
    QTest::newRow("multi: BtnNumber 6 re-presses 3")  << "mode=multi; click=3; click=3; n=6" << "3" << 3 << "3:down 3:up" << n;
    QTest::newRow("multi: BtnNumber 3 presses 2")     << "mode=multi; click=3; click=3; n=3" << "2" << 2 << "3:down 3:up" << n;
    QTest::newRow("multi: index 8 moves from 6")      << "mode=multi; click=2; click=6; idx=8" << "2 8" << 8 << "2:down 6:down" << n;
    QTest::newRow("multi: index -1 releases")         << "mode=multi; click=2; idx=-1" << "" << -1 << "2:down" << n;
    // Moving to dmAlwaysOne keeps only the button at BtnIndex down.
    QTest::newRow("multi 2,6 index 6 to alwaysone")   << "mode=multi; click=2; click=6; mode=always" << "6" << 6 << "2:down 6:down" << n;
    QTest::newRow("multi 2,6 index 2 to alwaysone")   << "mode=multi; click=6; click=2; mode=always" << "2" << 2 << "6:down 2:down" << n;
    // Moving to dmNone releases all buttons and keeps the index.
    QTest::newRow("multi 2,6 to none")                << "mode=multi; click=2; click=6; mode=none" << "" << 6 << "2:down 6:down" << n;
    QTest::newRow("alwaysone: fix-up presses 0")      << "mode=always" << "0" << 0 << "" << n;
    QTest::newRow("alwaysone: radio group")           << "mode=always; click=4; click=7" << "7" << 7 << "4:down 7:down" << n;
    QTest::newRow("alwaysone: down one stays down")   << "mode=always; click=4; click=4" << "4" << 4 << "4:down 4:down" << n;
    QTest::newRow("alwaysone: index -1 keeps it down") << "mode=always; click=5; idx=-1" << "5" << -1 << "5:down" << n;
    // Index -2 is kept and nothing is pressed. In the next row, -1 is replaced by 0.
    QTest::newRow("alwaysone: index -2, no fix-up")   << "idx=-2; mode=always" << "" << -2 << "" << n;
    QTest::newRow("alwaysone: index -1 is fixed up")  << "idx=-1; mode=always" << "0" << 0 << "" << n;
    QTest::newRow("alwaysone click 5, then none")     << "mode=always; click=5; mode=none" << "" << 5 << "5:down" << n;
    // After idx=-1, button 5 stays down in dmAlwaysOne, and switching to dmNone with index -1
    // still leaves it down.
    QTest::newRow("alwaysone click 5, -1, none")      << "mode=always; click=5; idx=-1; mode=none" << "5" << -1 << "5:down" << n;
    QTest::newRow("alwaysone click 5, -1, none, click 5") << "mode=always; click=5; idx=-1; mode=none; click=5" << "5" << 5 << "5:down 5:down" << n;
    // Shrinking to 3, below index 7, moves both the index and the down button to 2.
    QTest::newRow("alwaysone: shrink below index")    << "mode=always; click=7; n=3" << "2" << 2 << "7:down" << n;
    QTest::newRow("alwaysone: empty block, no fix-up") << "n=0; mode=always" << "" << -1 << "" << n;
    QTest::newRow("alwaysone: fix-up when buttons come") << "n=0; mode=always; n=10" << "0" << 0 << "" << n;
    QTest::newRow("multi: shrink below index")        << "mode=multi; click=7; click=8; n=3" << "2" << 2 << "7:down 8:down" << n;
    QTest::newRow("shrink to 0 clears index")         << "mode=multi; click=4; n=0" << "" << -1 << "4:down" << n;
    QTest::newRow("shrink to 0 keeps -2")             << "idx=-2; n=0" << "" << -2 << "" << n;
    // 12 is past the ten buttons, so index and down state stay at 2.
    QTest::newRow("index 12 changes nothing")         << "mode=multi; idx=2; idx=12" << "2" << 2 << "" << n;
    QTest::newRow("SendBtn: the button is the sender") << "send=1; mode=multi; click=7; click=1" << "1 7" << 1 << "7:down:btn 1:down:btn" << n;
    QTest::newRow("SendBtn false again")              << "send=1; send=0; click=7" << "" << 7 << "7:up" << n;
    QTest::newRow("FirstChar A")                      << "first=A" << "" << -1 << "" << "ABCDEFGHIJ";
    // Code 253 gives the captions 0xFD, 0xFE, 0xFF and then 0 to 6: the caption code runs modulo
    // 256.
    QTest::newRow("FirstChar wraps at 256")           << "firstcode=253" << "" << -1 << "" << QString::fromLatin1("\xfd\xfe\xff") + QChar(0) + QChar(1) + QChar(2) + QChar(3) + QChar(4) + QChar(5) + QChar(6);
    QTest::newRow("FirstChar reaches new buttons")    << "first=a; n=12" << "" << -1 << "" << "abcdefghijkl";
    QTest::newRow("FirstChar, then click")            << "first=A; click=3" << "" << 3 << "3:up" << "ABCDEFGHIJ";
    // Clicks on a disabled block press nothing, and BtnIndex stays -1.
    QTest::newRow("disabled block reports no clicks") << "mode=multi; enabled=0; click=3; click=0" << "" << -1 << "" << n;
    QTest::newRow("disabled, new buttons disabled")   << "enabled=0; n=12; click=11" << "" << -1 << "" << n;
    QTest::newRow("enabled again")                    << "mode=multi; enabled=0; click=3; enabled=1; click=3" << "3" << 3 << "3:down" << n;
    // The points lie in the left border (x 2 < 5), between buttons 0 and 1, and in the top border
    // (y 1 < 4).
    QTest::newRow("margins and gaps report nothing")  << "bv=5; bh=4; sp=3; clickat=2,10; clickat=21,10; clickat=10,1" << "" << -1 << "" << n;
    // clang-format on
}

void TestBlocBtn::downModeRulesTheButtons() {
    QFETCH(QString, script);
    QFETCH(QString, down);
    QFETCH(int, btnIndex);
    QFETCH(QString, clicks);
    QFETCH(QString, captions);

    Rig rig;
    QVERIFY(rig.show());
    QVERIFY(rig.run(QStringLiteral("n=10; bounds=0,0,193,20")));
    // The spy is attached after the common setup, so it counts only the signals the row's script
    // emits.
    QSignalSpy spy(rig.block, &TBlocBtn::OnClick);
    QVERIFY(rig.run(script));
    QCOMPARE(rig.downButtons(), down);
    QCOMPARE(rig.block->BtnIndex(), btnIndex);
    QCOMPARE(rig.clicks.join(QLatin1Char(' ')), clicks);
    // The spy and the rig's handler must agree on the number of emissions.
    QCOMPARE(spy.count(), rig.clicks.size());
    for (int i = 0; i < spy.count(); ++i) {
        QObject* sender = qvariant_cast<QObject*>(spy.at(i).at(0));
        // The sender's type is checked against SendBtn as it stands at the end of the script.
        if (rig.block->SendBtn()) {
            QVERIFY(qobject_cast<TSpeedButton*>(sender) != nullptr);
        } else {
            QCOMPARE(sender, rig.block);
        }
    }
    if (!captions.isNull()) QCOMPARE(rig.captions(), captions);
    // BtnIndex never points past the last button.
    QVERIFY(rig.block->BtnIndex() <= rig.block->BtnNumber() - 1);
}

// ---------------------------------------------------------------------------

void TestBlocBtn::sizeThroughQWidgetPointer() {
    // QWidget::setGeometry is not virtual: a size given through a QWidget*
    // reaches the block as a resize event, at once when shown, on show else.
    Rig rig;
    rig.block->SetBtnNumber(10);
    QWidget* widget = rig.block;
    widget->setGeometry(8, 416, 193, 20);
    QVERIFY(rig.show());
    QCOMPARE(rig.buttonRects(), kTen193);
    // Going to 30 high and back must give kTen193 again.
    widget->resize(193, 30);
    widget->resize(193, 20);
    QCOMPARE(rig.buttonRects(), kTen193);
    rig.block->SetBtnSpacing(2);
    // A size equal to the current one sends no resize event. The 400-wide step makes the 193-wide
    // one a real change, so the spacing takes effect.
    widget->setGeometry(0, 0, 400, 20);
    widget->setGeometry(0, 0, 193, 20);
    QCOMPARE(rig.buttonRects(), kTen193Spacing2);
}

void TestBlocBtn::growAndShrink() {
    Rig rig;
    TBlocBtn* block = rig.block;
    // The QPointer goes null when its button is deleted, which lets the test see the buttons being
    // freed.
    QPointer<TSpeedButton> first = block->Buttons(0);
    block->SetBtnNumber(10);
    QCOMPARE(block->BtnNumber(), 10);
    QCOMPARE(rig.captions(), QStringLiteral("0123456789"));
    QCOMPARE(block->Buttons(0), first.data());  // the first two are kept
    QList<QPointer<TSpeedButton>> late;
    for (int i = 3; i < 10; ++i) late << block->Buttons(i);
    block->SetBtnDownMode(TBlocBtn::dmOneMax);
    block->SetBtnIndex(7);
    QCOMPARE(rig.downButtons(), QStringLiteral("7"));
    // From 10 to 3, index 7 moves to 2 and is pressed in dmOneMax. The block keeps 40 x 20, shared
    // as 13 + 13 + 14.
    block->SetBtnNumber(3);
    QCOMPARE(block->BtnIndex(), 2);
    QCOMPARE(rig.downButtons(), QStringLiteral("2"));
    QCOMPARE(rig.captions(), QStringLiteral("012"));
    for (const auto& button : late) QVERIFY(button.isNull());  // freed at once
    QCOMPARE(block->findChildren<TSpeedButton*>().size(), 3);
    // Laid out again over 40 x 20.
    QCOMPARE(rig.buttonRects(),
             (QList<QRect>{QRect(0, 0, 13, 20), QRect(13, 0, 13, 20), QRect(26, 0, 14, 20)}));
    block->SetBtnNumber(0);
    QCOMPARE(block->BtnNumber(), 0);
    QCOMPARE(block->BtnIndex(), -1);
    QVERIFY(block->findChildren<TSpeedButton*>().isEmpty());
    // Button 0, kept since construction, is freed with the rest.
    QVERIFY(first.isNull());
}

// Negative counts must change nothing: not the count, index, down state, layout or size.
void TestBlocBtn::negativeBtnNumberIsIgnored() {
    Rig rig;
    TBlocBtn* block = rig.block;
    block->SetBtnNumber(5);
    block->SetBtnDownMode(TBlocBtn::dmMulti);
    block->SetBtnIndex(3);
    const QList<QRect> before = rig.buttonRects();
    block->SetBtnNumber(-1);
    block->SetBtnNumber(-7);
    QCOMPARE(block->BtnNumber(), 5);
    QCOMPARE(block->BtnIndex(), 3);
    QCOMPARE(rig.downButtons(), QStringLiteral("3"));
    QCOMPARE(rig.buttonRects(), before);
    QCOMPARE(block->size(), QSize(40, 20));
}

// Indexes outside 0 .. BtnNumber - 1, negative ones included, give nullptr.
void TestBlocBtn::buttonsBeyondLastIndex() {
    Rig rig;
    QVERIFY(rig.block->Buttons(1) != nullptr);
    QCOMPARE(rig.block->Buttons(2), nullptr);
    QCOMPARE(rig.block->Buttons(100), nullptr);
    QCOMPARE(rig.block->Buttons(-1), nullptr);
    rig.block->SetBtnNumber(0);
    QCOMPARE(rig.block->Buttons(0), nullptr);
}

// Autosize and an Align other than alNone exclude each other: setting one clears the other.
void TestBlocBtn::autosizeAndAlign() {
    Rig rig;
    TBlocBtn* block = rig.block;
    block->SetAlign(TBlocBtn::alLeft);
    QCOMPARE(block->Align(), TBlocBtn::alLeft);
    block->SetAutosize(true);  // clears the alignment
    QCOMPARE(block->Align(), TBlocBtn::alNone);
    QCOMPARE(block->Autosize(), true);
    block->SetAlign(TBlocBtn::alNone);  // alNone keeps the flag
    QCOMPARE(block->Autosize(), true);
    block->SetAlign(TBlocBtn::alBottom);  // any other value clears it
    QCOMPARE(block->Autosize(), false);
    QCOMPARE(block->Align(), TBlocBtn::alBottom);
    QCOMPARE(block->size(), QSize(40, 20));  // storing changes no size
}

void TestBlocBtn::enabledReachesTheButtons() {
    QWidget owner;
    // Declared after owner, so the block is destroyed first, and owner's destructor does not
    // delete it again.
    TBlocBtn block(&owner);
    block.SetEnabled(false);
    QCOMPARE(block.Enabled(), false);
    QCOMPARE(block.isEnabled(), false);
    for (int i = 0; i < 2; ++i) QCOMPARE(block.Buttons(i)->isEnabled(), false);
    block.SetEnabled(true);
    for (int i = 0; i < 2; ++i) QCOMPARE(block.Buttons(i)->isEnabled(), true);
    // The block's own state, not its parent's.
    owner.setEnabled(false);
    // Enabled reports the block's own setting: it stays true while the disabled owner makes
    // isEnabled false.
    QCOMPARE(block.Enabled(), true);
    block.SetEnabled(false);
    owner.setEnabled(true);
    // Enabling the owner again does not enable a block that was disabled on its own.
    QCOMPARE(block.Enabled(), false);
    QCOMPARE(block.Buttons(0)->isEnabled(), false);
}

void TestBlocBtn::clickSignalWithoutConnection() {
    // OnClick empty: a click only sets BtnIndex and the Down state.
    QWidget host;
    host.resize(300, 100);
    // Created with new; the stack host deletes it at the end of the test.
    auto* block = new TBlocBtn(&host);
    block->SetBtnNumber(10);
    block->SetBounds(0, 0, 193, 20);
    block->SetBtnDownMode(TBlocBtn::dmMulti);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    clickButton(block->Buttons(6));
    QCOMPARE(block->BtnIndex(), 6);
    QCOMPARE(block->Buttons(6)->Down(), true);
    // A foreign sender changes no index.
    block->ButtonClick(&host);
    QCOMPARE(block->BtnIndex(), 6);
}

void TestBlocBtn::handlerMayLowerBtnNumber() {
    // A handler that frees the clicked button from inside its click.
    Rig rig;
    QVERIFY(rig.show());
    QVERIFY(rig.run(QStringLiteral("n=10; bounds=0,0,193,20; mode=multi")));
    QObject::connect(rig.block, &TBlocBtn::OnClick, rig.block,
                     [&rig] { rig.block->SetBtnNumber(rig.block->BtnIndex()); });
    QVERIFY(rig.run(QStringLiteral("click=7")));
    // Clicking 7 leaves 7 buttons; index 7 is past the last one, so it becomes 6.
    QCOMPARE(rig.block->BtnNumber(), 7);
    QCOMPARE(rig.block->BtnIndex(), 6);
    QCOMPARE(rig.downButtons(), QStringLiteral("6"));
    QVERIFY(rig.run(QStringLiteral("click=2")));
    QCOMPARE(rig.block->BtnNumber(), 2);
    // Runs any pending deferred deletions, so a button scheduled for deletion is not counted as a
    // child.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(rig.block->findChildren<TSpeedButton*>().size(), 2);
    QCOMPARE(rig.clicks, (QStringList{"7:down", "2:down"}));
}

// Deleting the block must delete every button and leave the owner with no child widgets.
void TestBlocBtn::destructionFreesTheButtons() {
    QList<QPointer<TSpeedButton>> buttons;
    {
        QWidget owner;
        auto* block = new TBlocBtn(&owner);
        block->SetBtnNumber(10);
        for (int i = 0; i < 10; ++i) buttons << block->Buttons(i);
        delete block;
        for (const auto& button : buttons) QVERIFY(button.isNull());
        QVERIFY(owner.findChildren<QWidget*>().isEmpty());
        // And with its owner.
        auto* second = new TBlocBtn(&owner);
        buttons.clear();
        for (int i = 0; i < 2; ++i) buttons << second->Buttons(i);
    }
    for (const auto& button : buttons) QVERIFY(button.isNull());
}

// Creates the application and runs every private slot of TestBlocBtn. The moc include after it
// supplies the Q_OBJECT code for a class defined in a .cpp file.
QTEST_MAIN(TestBlocBtn)
#include "tst_blocbtn.moc"
