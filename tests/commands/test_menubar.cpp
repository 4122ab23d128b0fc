// SPDX-License-Identifier: GPL-3.0-or-later
#include <dirent.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScopeGuard>
#include <QSettings>
#include <QSignalSpy>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <fstream>
#include <memory>
#include <set>
#include <string>

#include "commands/FileCommands.h"
#include "commands/MainMenu.h"
#include "controls/TrackBar.h"
#include "files/SettingFile.h"
#include "mainwindow/U_Palvo.h"
#include "mainwindow/UndoSteps.h"
#include "program/LateIconStyle.h"
#include "synth/ProgramState.h"
#include "tests/mainwindow/WindowTestCase.h"
#include "views/HelpWindow.h"
#include "views/Options.h"
#include "views/ValuesWindow.h"

namespace {

// The entry of `menu` (its caption without the mnemonic mark) captioned
// `caption`, or `caption : ` and the name of a step.
QAction* Entry(QMenuBar* bar, const QString& menu, const QString& caption) {
    // Menu titles are compared with their '&' mnemonic marks removed, and titles that carry no
    // submenu are skipped, so a plain action on the bar never matches.
    for (QAction* title : bar->actions()) {
        if (title->text().remove('&') != menu || title->menu() == nullptr) continue;
        for (QAction* a : title->menu()->actions())
            if (a->text() == caption || a->text().startsWith(caption + " : ")) return a;
    }
    // No title or entry matched; tests that pass the result to QVERIFY report this, while those
    // that call it directly expect the entry to exist.
    return nullptr;
}

// Closes the modal dialog the next command opens, keeping its text.
struct DialogCloser {
    // A zero-delay single shot runs on the next turn of the event loop, which is the loop a modal
    // exec() starts, so the closer must be made before the command that opens the dialog.
    DialogCloser() {
        QTimer::singleShot(0, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            // The message is read before the box is rejected, while it is still the active modal
            // widget.
            if (auto* box = qobject_cast<QMessageBox*>(modal)) text = box->text();
            // A QMessageBox is also a QDialog, so a box passes both casts: its text is kept and
            // then it is rejected; with no modal widget open both casts give null and nothing
            // happens.
            if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
        });
    }
    // Stays empty when the modal widget was a dialog other than a message box, or when no modal
    // widget was open.
    QString text;
};

const QRgb Red = qRgb(255, 0, 0);

// Points the options at `folder` until the guard goes, then back at the
// test's own configuration folder.
auto UseConfigFolder(const QString& folder) {
    // The previous value is captured by value in the guard's lambda so it survives this function's
    // return.
    const QByteArray own = qgetenv("XDG_CONFIG_HOME");
    // The path goes in as local 8-bit bytes, so the options read from `folder` exactly as given.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder));
    return qScopeGuard([own] { qputenv("XDG_CONFIG_HOME", own); });
}

// The names in `folder`, as the system gives them.
std::set<std::string> NamesIn(const QString& folder) {
    std::set<std::string> names;
    // opendir and readdir work on raw bytes, so a name that is not valid UTF-8 reaches the set
    // unchanged rather than decoded through QString.
    DIR* dir = opendir(QFile::encodeName(folder).constData());
    // A folder that cannot be opened gives an empty set, which then fails any comparison against
    // expected names.
    if (dir == nullptr) return names;
    while (const dirent* entry = readdir(dir))
        if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..")
            names.insert(entry->d_name);
    closedir(dir);
    return names;
}

// The icon a button shows when it is first drawn.
class FirstDrawnIcon final : public QObject {
public:
    // The filter sees the button's events before the button handles them, so it must be installed
    // before the button first paints.
    explicit FirstDrawnIcon(QToolButton* button) { button->installEventFilter(this); }
    QImage image;
    bool drawn = false;

    bool eventFilter(QObject* watched, QEvent* event) override {
        // Only the first Paint event is recorded; later repaints leave `image` as it was.
        if (event->type() == QEvent::Paint && !drawn) {
            drawn = true;
            // The icon is rendered at 16 px, the same size the expected Fusion icon is rendered
            // at, so the two images can be compared directly.
            image = static_cast<QToolButton*>(watched)->icon().pixmap(16).toImage();
        }
        // Returning false lets the paint go on to the button, so filtering never changes what is
        // drawn.
        return false;
    }
};

}  // namespace

// Each test works on `window`, a TPalvos that exposes the menu bar, the sliders and the panels.
class TestMenuBar final : public WindowTestCase {
    Q_OBJECT

    void SetUp() override {
        // Key sequences sent with QTest only trigger window-wide shortcuts once the window is
        // active, so each test waits for activation here.
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
    }

private slots:
    void menusInOrder() {
        QStringList titles;
        for (QAction* a : window->MenuBar()->actions()) titles << a->text().remove('&');
        QCOMPARE(titles, QStringList({"Fichier", "Édition", "Préréglages", "Affichage", "Aide"}));
        // A non-native bar keeps its actions and its extension button among the window's own
        // widgets, which later tests search and grab.
        QVERIFY(!window->MenuBar()->isNativeMenuBar());
    }

    void entriesReachTheActionsOfTheirKeys_data() {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QKeySequence>("keys");
        // The caption doubles as the row name, so the two redo rows share one name and differ only
        // in their keys.
        const auto row = [](const char* menu, const char* caption, const char* keys) {
            QTest::newRow(caption) << QString(menu) << QString(caption) << QKeySequence(keys);
        };
        row("Fichier", "Ouvrir un réglage…", "Ctrl+O");
        row("Fichier", "Enregistrer le réglage", "Ctrl+S");
        row("Fichier", "Enregistrer le réglage sous…", "Ctrl+Shift+S");
        row("Fichier", "Exporter le son (WAV)…", "Ctrl+E");
        row("Fichier", "Exporter l'image…", "Ctrl+Shift+E");
        row("Édition", "Annuler", "Ctrl+Z");
        row("Édition", "Rétablir", "Ctrl+Shift+Z");
        // Redo answers both Ctrl+Shift+Z and Ctrl+Y; the second row checks the other key of the
        // same entry.
        row("Édition", "Rétablir", "Ctrl+Y");
        row("Édition", "Copier l'image", "Ctrl+C");
        row("Édition", "Valeurs des amplitudes…", "Ctrl+T");
        row("Aide", "Aide de Palvos", "F1");
    }
    void entriesReachTheActionsOfTheirKeys() {
        QFETCH(QString, menu);
        QFETCH(QString, caption);
        QFETCH(QKeySequence, keys);
        // Undo and redo are enabled once there is a step to take back.
        window->Sin[2]->SetPosition(60);
        if (caption == "Rétablir") window->Steps()->Stack()->undo();
        // The caption may match either exactly or as the start of "caption : step name", since the
        // undo and redo entries name their step.
        QAction* entry = Entry(window->MenuBar(), menu, caption);
        QVERIFY(entry);
        // contains() rather than equality, because an entry such as redo holds several shortcuts.
        QVERIFY(entry->shortcuts().contains(keys));
        // Only this action answers the key in the window.
        int holders = 0;
        // Every QAction under the window is counted, the entry itself included, so a count of 1
        // means no other action claims the same key.
        for (QAction* a : window->findChildren<QAction*>())
            holders += a->shortcuts().contains(keys);
        QCOMPARE(holders, 1);
        QSignalSpy triggered(entry, &QAction::triggered);
        {
            // The closer is made before the keys are sent, so commands that open a modal file or
            // message dialog get it rejected and the test goes on.
            const DialogCloser closer;
            QTest::keySequence(window, keys);
        }
        QCOMPARE(triggered.count(), 1);
        // Non-modal windows opened by a row, such as help or the values window, are closed so they
        // do not stay around into the next row.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != window && w->isVisible()) w->close();
    }

    void undoEntryNamesTheStep() {
        // At the start there is no step to undo, so the entry is disabled.
        QVERIFY(!Entry(window->MenuBar(), "Édition", "Annuler")->isEnabled());
        window->Sin[3]->SetPosition(40);
        // Moving harmonic 3 names its step after the harmonic, giving the caption "Annuler : Sin(3
        // x F)".
        QVERIFY(Entry(window->MenuBar(), "Édition", "Annuler : Sin(3 x F)"));
        QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier);
        // Ctrl+Z puts the slider back at 70, harmonic 3's position in the start setting.
        QCOMPARE(window->Sin[3]->Position(), 70);
        // After the undo, the same step is offered for redo under its name.
        QVERIFY(Entry(window->MenuBar(), "Édition", "Rétablir : Sin(3 x F)"));
    }

    void valuesEntryAsksForTheValuesWindow() {
        // The spy listens on the TMainMenu child of the window, which emits ValuesRequested when
        // the entry is triggered.
        QSignalSpy asked(window->findChild<TMainMenu*>(), &TMainMenu::ValuesRequested);
        Entry(window->MenuBar(), "Édition", "Valeurs des amplitudes…")->trigger();
        QCOMPARE(asked.count(), 1);
        // Opened with no harmonic's cell focused.
        auto* values = window->findChild<TValuesWindow*>();
        QVERIFY(values && values->isVisible());
        // The first sine box must not take focus when the window opens.
        QVERIFY(values->focusWidget() != static_cast<QWidget*>(values->SineBox(1)));
    }

    void presetsAreTheContextMenusOwn() {
        QAction* square = Entry(window->MenuBar(), "Préréglages", "Carré");
        QVERIFY(square);
        square->trigger();
        // A slider position p stands for the amplitude (100 - p) × 0.02.
        QCOMPARE(window->Sin[3]->Position(), 67);  // 2/3 to the nearest 0.02: 0.66
        // Position 100 is amplitude zero, which is what the preset gives harmonic 2.
        QCOMPARE(window->Sin[2]->Position(), 100);
    }

    void quitClosesTheWindow() {
        Entry(window->MenuBar(), "Fichier", "Quitter")->trigger();
        QVERIFY(!window->isVisible());
        // The entry and its Ctrl+Q shortcut remain after the window is hidden, so they can still
        // be checked.
        QCOMPARE(Entry(window->MenuBar(), "Fichier", "Quitter")->shortcut(),
                 QKeySequence("Ctrl+Q"));
    }

    void aboutNamesVersionAndLicence() {
        // Made before the trigger so the modal about box is closed and its text kept.
        const DialogCloser closer;
        Entry(window->MenuBar(), "Aide", "À propos de Palvos")->trigger();
        // PALVOS_VERSION is pasted between string literals, so it must expand to a string literal
        // itself.
        QVERIFY(closer.text.startsWith("Palvos " PALVOS_VERSION "\n"));
        QVERIFY(closer.text.contains("GNU General Public License, version 3 ou ultérieure"));
    }

    void helpWindowIsFrenchAndOffline() {
        // F1 reaches the help entry through the active window.
        QTest::keyClick(window, Qt::Key_F1);
        auto* help = window->findChild<THelpWindow*>();
        QVERIFY(help);
        QVERIFY(help->isVisible());
        // The help window is not modal, so the main window stays usable beside it.
        QVERIFY(!help->isModal());
        QCOMPARE(help->windowTitle(), QString("Aide de Palvos"));
        const QString text = help->Browser()->toPlainText();
        // Each phrase is converted from UTF-8 before the search, since several carry accents;
        // QVERIFY2 names the missing phrase.
        for (const char* words :
             {"Amplitude Sin(N x F)", "Entendre", "vide la mémoire", "Ctrl+Z la rend", "Saturation",
              ".palvos", "Exporter le son (WAV)", "--render", "--seamless", "--lang", "Ctrl+0",
              "Alt+9", "Graduations", "Boucle sans saut", "Plein écran (F11)"})
            QVERIFY2(text.contains(QString::fromUtf8(words)), words);
        // Nothing to fetch: no link out, no picture.
        const QString html = THelpWindow::Text();
        QVERIFY(!html.contains("http"));
        QVERIFY(!html.contains("<img"));
        // A second F1 shows the same window.
        QTest::keyClick(window, Qt::Key_F1);
        // Only one THelpWindow child exists after the second F1, so the command reuses the window
        // it made first.
        QCOMPARE(window->findChildren<THelpWindow*>().size(), 1);
    }

    void recentFilesAndTheFileInUse() {
        // The folder and every file saved in it are removed when the test ends.
        QTemporaryDir folder;
        auto* teaching = window->findChild<TFileCommands*>();
        auto* menu = window->findChild<TMainMenu*>();
        // Before any save or open there is no file in use, and CurrentFile is an empty byte array.
        QCOMPARE(menu->CurrentFile(), QByteArray());
        QStringList written;
        // Ten saves from r0 to r9, each prepended, so written[0] is r9, the newest, and written[4]
        // is r5.
        for (int k = 0; k < 10; ++k) {
            written.prepend(folder.filePath(QString("r%1.palvos").arg(k)));
            QVERIFY(teaching->SaveSetting(written.first()));
        }
        // Reopening one brings it to the top; the list keeps the last eight.
        QVERIFY(teaching->OpenSetting(written[4]));
        QList<QByteArray> expected;
        for (const QString& name : written.mid(0, 8)) expected.append(QFile::encodeName(name));
        // Of the eight kept names, r9 to r2, moving r5 to the front gives r5, r9, r8, r7, r6, r4,
        // r3, r2.
        expected.move(4, 0);
        QCOMPARE(TMainMenu::RecentFiles(), expected);
        QCOMPARE(menu->CurrentFile(), QFile::encodeName(written[4]));
        QMenu* recent = Entry(window->MenuBar(), "Fichier", "Réglages récents")->menu();
        // The submenu is filled when it is about to show, so the signal is emitted by hand to
        // build it without a popup.
        emit recent->aboutToShow();
        QCOMPARE(recent->actions().size(), 8);
        QVERIFY(recent->actions().first()->text().contains("r5.palvos"));

        // Ctrl+S writes into the file in use without asking.
        window->Sin[4]->SetPosition(0);
        QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier);
        TSettingFile file;
        std::string error;
        QVERIFY(ReadSettingFile(written[4].toStdString(), file, error));
        QCOMPARE(file.Current.Amplitudes[4], 2.0);

        // Another run shows the same list; an entry opens its file.
        CloseWindow();
        OpenWindow();
        recent = Entry(window->MenuBar(), "Fichier", "Réglages récents")->menu();
        emit recent->aboutToShow();
        QCOMPARE(recent->actions().size(), 8);
        recent->actions().first()->trigger();
        // A fresh window starts with harmonic 4 at 100; position 0 shows that r5, saved with it at
        // 0, was opened.
        QCOMPARE(window->Sin[4]->Position(), 0);
    }

    // A file is known by the bytes of its name, UTF-8 or not: Ctrl+S writes
    // into the very file opened, and the recent list of the next run opens it.
    void fileNamesKeepTheirBytes_data() {
        QTest::addColumn<QByteArray>("name");
        QTest::newRow("Latin-1, not UTF-8") << QByteArray("\xe9t\xe9.palvos");
        QTest::newRow("UTF-8 with accents") << QByteArray("\xc3\xa9t\xc3\xa9 \xc5\x93uvre.palvos");
        QTest::newRow("UTF-8 then a stray byte") << QByteArray("d\xc3\xa9j\xe0.palvos");
    }
    void fileNamesKeepTheirBytes() {
        QFETCH(QByteArray, name);
        QTemporaryDir config;
        // The "first" folder does not exist yet; the options are written there as the test goes
        // on.
        const auto restore = UseConfigFolder(config.filePath("first"));
        QTemporaryDir folder;
        // The path is built from raw bytes so the name in the row reaches the disk as it is,
        // whatever its encoding.
        const QByteArray path = QFile::encodeName(folder.path()) + '/' + name;
        const QByteArray other = QFile::encodeName(folder.filePath("autre.palvos"));
        // QTemporaryDir removes by QString names, which miss this one.
        const auto remove = qScopeGuard([&path] { ::unlink(path.constData()); });
        {
            // std::ofstream takes the path as bytes, so no Qt decoding touches the name.
            std::ofstream out(path.toStdString(), std::ios::binary);
            // A setting at 660 Hz with only the first sine set, different from the start setting
            // so that opening it can be seen.
            out << R"({"format": "palvos", "version": 1, "frequency": 660,
                       "sine": [1, 0, 0, 0, 0, 0, 0, 0], "cosine": [0, 0, 0, 0, 0, 0, 0, 0]})";
        }
        auto* teaching = window->findChild<TFileCommands*>();
        // Saving another file first makes the recent list hold two names, with `path` put on top
        // by the open that follows.
        QVERIFY(teaching->SaveSettingFile(other.toStdString()));
        QVERIFY(teaching->OpenSettingFile(path.toStdString()));
        // Frequency is the program's global setting value, set here by the open.
        QCOMPARE(Frequency, 660);
        QCOMPARE(window->findChild<TMainMenu*>()->CurrentFile(), path);

        window->Sin[4]->SetPosition(0);
        QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier);
        // Exactly these two names in the folder: Ctrl+S wrote into the opened file and made no
        // copy under a re-encoded name.
        QCOMPARE(NamesIn(folder.path()),
                 (std::set<std::string>{name.toStdString(), "autre.palvos"}));
        TSettingFile file;
        std::string error;
        QVERIFY(ReadSettingFile(path.toStdString(), file, error));
        QCOMPARE(file.Current.Amplitudes[4], 2.0);
        // The save keeps the frequency from the opened file alongside the changed amplitude.
        QCOMPARE(file.Current.Frequency, 660);

        // The next run reads its options from the disk, not from this
        // process's copy of them.
        CloseWindow();
        // Options pending in this process are written to disk so the copy below holds the recent
        // list.
        TOptions().sync();
        QDir().mkpath(config.filePath("next/palvos"));
        QVERIFY(QFile::copy(config.filePath("first/palvos/palvos.conf"),
                            config.filePath("next/palvos/palvos.conf")));
        // Guards are destroyed in reverse order, so `next` first puts back the "first" folder and
        // then `restore` puts back the test's own.
        const auto next = UseConfigFolder(config.filePath("next"));
        OpenWindow();
        // The file opened last comes first, followed by the one saved before it.
        QCOMPARE(TMainMenu::RecentFiles(), (QList<QByteArray>{path, other}));
        QMenu* recent = Entry(window->MenuBar(), "Fichier", "Réglages récents")->menu();
        emit recent->aboutToShow();
        QCOMPARE(recent->actions().size(), 2);
        // The entry's caption shows the name decoded for display, while opening it uses the kept
        // bytes.
        QVERIFY(recent->actions().first()->text().contains(QFile::decodeName(name)));
        recent->actions().first()->trigger();
        QCOMPARE(Frequency, 660);
        QCOMPARE(window->Sin[4]->Position(), 0);
    }

    // An earlier version kept the recent files as text: a list, or a lone
    // name, which QSettings writes alike.
    void recentFilesKeptAsTextAreRead_data() {
        QTest::addColumn<QByteArray>("kept");
        QTest::addColumn<QList<QByteArray>>("files");
        // QSettings writes a list of strings as comma-separated text, which reads back as two
        // names.
        QTest::newRow("two names")
            << QByteArray("/home/u/\xc3\xa9t\xc3\xa9.palvos, /tmp/b.palvos")
            << QList<QByteArray>{"/home/u/\xc3\xa9t\xc3\xa9.palvos", "/tmp/b.palvos"};
        QTest::newRow("one name") << QByteArray("/tmp/seul.palvos")
                                  << QList<QByteArray>{"/tmp/seul.palvos"};
        // "@Invalid()" is how QSettings writes an invalid value; it must read as an empty list.
        QTest::newRow("none") << QByteArray("@Invalid()") << QList<QByteArray>{};
    }
    void recentFilesKeptAsTextAreRead() {
        QFETCH(QByteArray, kept);
        QFETCH(QList<QByteArray>, files);
        QTemporaryDir config;
        QDir().mkpath(config.filePath("palvos"));
        QFile conf(config.filePath("palvos/palvos.conf"));
        QVERIFY(conf.open(QIODevice::WriteOnly));
        // The file is written by hand in the INI form QSettings reads, with the recent list under
        // [General].
        conf.write("[General]\nrecentFiles=" + kept + "\n");
        conf.close();
        // The folder is chosen only after the file is complete, so RecentFiles reads it whole.
        const auto restore = UseConfigFolder(config.path());
        QCOMPARE(TMainMenu::RecentFiles(), files);
    }

    // Under the program's style the menu bar's extension button is made
    // without its icon; it must have the style's own when it is first drawn,
    // whether the bar is too narrow from the start or made so later.
    void extensionButtonIsDrawnWithTheStyleIcon_data() {
        QTest::addColumn<bool>("narrowFromStart");
        QTest::newRow("window narrowed after its first paint") << false;
        QTest::newRow("bar too narrow when first shown") << true;
    }

    void extensionButtonIsDrawnWithTheStyleIcon() {
        QFETCH(bool, narrowFromStart);
        // The window is closed before the style changes, so the next bar is built under the new
        // style.
        CloseWindow();
        QApplication::setStyle(new TLateIconStyle(QStyleFactory::create("Fusion")));
        // Plain Fusion is set back when the test ends, whichever branch ran.
        const auto plain = qScopeGuard([] { QApplication::setStyle("Fusion"); });
        std::unique_ptr<QWidget> narrow;
        QMenuBar* bar = nullptr;
        // A lone bar 120 px wide cannot fit five menus, so its extension button is needed before
        // the first show.
        if (narrowFromStart) {
            narrow = std::make_unique<QWidget>();
            bar = new QMenuBar(narrow.get());
            for (const char* title : {"Fichier", "Édition", "Préréglages", "Affichage", "Aide"})
                bar->addMenu(title);
            narrow->resize(120, 80);
            bar->setGeometry(0, 0, 120, bar->sizeHint().height());
        } else {
            OpenWindow();
            bar = window->MenuBar();
        }
        // Qt gives the bar's extension button this object name, which is the only way to find it.
        auto* button = bar->findChild<QToolButton*>("qt_menubar_ext_button");
        QVERIFY(button != nullptr);
        // The filter goes on before the bar is shown or narrowed, so the very first paint is
        // caught.
        const FirstDrawnIcon icon(button);
        if (narrowFromStart) {
            narrow->show();
            QVERIFY(QTest::qWaitForWindowExposed(narrow.get()));
        } else {
            // The full-size window fits every menu, so the button stays hidden until the resize
            // below.
            QVERIFY(!button->isVisible());
            // Shrinking to the minimum size makes the menus overflow and shows the button.
            window->resize(window->minimumSize());
        }
        // The paint arrives through the event loop, so the test waits for it.
        QTRY_VERIFY(icon.drawn);
        const std::unique_ptr<QStyle> fusion(QStyleFactory::create("Fusion"));
        const QImage expected =
            fusion->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, nullptr, bar)
                .pixmap(16)
                .toImage();
        // Checks that Fusion really has the icon, so two null images cannot pass as equal.
        QVERIFY(!expected.isNull());
        QCOMPARE(icon.image, expected);
    }

    void clientAreaKeepsItsSizeAndPixelsBelowTheBar() {
        const int bar = window->MenuBarHeight();
        QVERIFY(bar > 0);
        // The outer rectangle grows by the bar; below it the client area has
        // the size the whole window had without it (offscreen adds a thin frame).
        QCOMPARE(window->frameGeometry(), QRect(215, 154, 611, 512 + bar));
        const QRect frame = window->frameGeometry();
        const QRect inner = window->geometry();
        // The client size is the design size minus what the frame takes on each side, zero when
        // the platform draws none.
        const QSize client(611 - (inner.left() - frame.left()) - (frame.right() - inner.right()),
                           512 - (inner.top() - frame.top()) - (frame.bottom() - inner.bottom()));
        QCOMPARE(window->MenuBar()->geometry(), QRect(0, 0, client.width(), bar));
        QCOMPARE(window->size(), client + QSize(0, bar));
        // The drawing area fills the client width left of the 207 px panel, starting just below
        // the bar.
        const QRect drawing(0, bar, client.width() - 207, client.height());
        QCOMPARE(window->Panel1->geometry(), QRect(drawing.width(), bar, 207, client.height()));
        QCOMPARE(window->DrawingArea(), drawing);
        // The axes cross in the middle of the drawing area, where the start
        // setting's curve begins its second period.
        const int cx = drawing.width() / 2;
        const int cy = client.height() / 2;
        const QImage shot = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // Rows 0, 100 and the last row of the middle column are all red, so the vertical axis runs
        // the full height.
        for (int y : {0, 100, client.height() - 1}) QCOMPARE(shot.pixel(cx, bar + y), Red);
        // At the centre the pixel is black, not red, where the curve passes through the crossing.
        QCOMPARE(shot.pixel(cx, bar + cy), qRgb(0, 0, 0));
        // The column just left of the axis is grey (192, 192, 192) at row 100.
        QCOMPARE(shot.pixel(cx - 1, bar + 100), qRgb(192, 192, 192));
        // The left edge at mid-height is black, where the start setting's curve begins.
        QCOMPARE(shot.pixel(0, bar + cy), qRgb(0, 0, 0));
        // Nothing of the drawing above the client area.
        for (int x = 0; x < drawing.width(); ++x) QVERIFY(shot.pixel(x, bar - 1) != Red);
    }
};

QTEST_MAIN(TestMenuBar)
#include "test_menubar.moc"
