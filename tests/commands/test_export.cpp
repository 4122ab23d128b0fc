// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "commands/ExportLegend.h"
#include "commands/FileCommands.h"
#include "commands/PictureDialog.h"
#include "mainwindow/U_Palvo.h"
#include "tests/mainwindow/WindowTestCase.h"

// The picture and sound exports' dialogs and the legend under the picture.
class TestExport final : public WindowTestCase {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> folder_;

    // Resetting the pointer deletes the previous QTemporaryDir, which by default removes its
    // folder, so the listing in typedExtensionDecidesTheFormat sees only files written since this
    // SetUp.
    void SetUp() override { folder_ = std::make_unique<QTemporaryDir>(); }
    TFileCommands* Menu() const { return window->findChild<TFileCommands*>(); }

    // Searches every menu of the menu bar by the entry's French text, so a change of wording or
    // language makes it return null and the tests fail at QVERIFY(entry).
    QAction* LegendEntry() const {
        for (QAction* title : window->MenuBar()->actions())
            if (title->menu() != nullptr)
                for (QAction* a : title->menu()->actions())
                    if (a->text() == "Légende sous l'image exportée") return a;
        return nullptr;
    }

    // Converted to RGB32 so it compares pixel for pixel with PNG files read back, whose loaded
    // format may differ.
    QImage DrawingArea() const {
        return window->grab(window->DrawingArea()).toImage().convertToFormat(QImage::Format_RGB32);
    }

private slots:
    // Each row gives the typed name, the chosen filter, the one file expected on disk and whether
    // it must be SVG. A typed .svg or .png wins over the filter, in any case; with no extension,
    // or an unknown one, the filter's extension is appended, so "f.v2" becomes "f.v2.png".
    void typedExtensionDecidesTheFormat_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("written");
        QTest::addColumn<bool>("svg");
        const QString png = "Image PNG (*.png)";
        const QString svg = "Image SVG (*.svg)";
        QTest::newRow("svg typed, png filter") << "a.svg" << png << "a.svg" << true;
        QTest::newRow("svg in capitals") << "B.SVG" << png << "B.SVG" << true;
        QTest::newRow("png typed, svg filter") << "c.png" << svg << "c.png" << false;
        QTest::newRow("no extension, svg filter") << "d" << svg << "d.svg" << true;
        QTest::newRow("no extension, png filter") << "e" << png << "e.png" << false;
        QTest::newRow("another dot") << "f.v2" << png << "f.v2.png" << false;
    }
    void typedExtensionDecidesTheFormat() {
        QFETCH(QString, typed);
        QFETCH(QString, filter);
        QFETCH(QString, written);
        QFETCH(bool, svg);
        const QString path = folder_->filePath(typed);
        // The picture's size first, as it is; then the file.
        QTimer::singleShot(0, [&] {
            auto* size = qobject_cast<TPictureDialog*>(QApplication::activeModalWidget());
            QVERIFY(size);
            // The screen choice is checked by default, so the picture keeps the drawing's size.
            QVERIFY(size->ScreenChoice()->isChecked());
            QTimer::singleShot(0, [&] {
                auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                QVERIFY(dialog);
                dialog->selectNameFilter(filter);
                dialog->selectFile(path);
                static_cast<QDialog*>(dialog)->accept();
            });
            size->accept();
        });
        Menu()->Commands().ExportPicture->trigger();
        // Exactly one file, named as expected, proves the format did not add or change an
        // extension.
        QCOMPARE(QDir(folder_->path()).entryList(QDir::Files), QStringList({written}));
        QFile file(folder_->filePath(written));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // PNG files begin with byte 0x89 then "PNG"; an SVG instead holds an "<svg" element
        // further on.
        const QByteArray start = file.read(8);
        QCOMPARE(start.startsWith("\x89PNG"), !svg);
        if (svg) QVERIFY(file.readAll().contains("<svg"));
    }

    void durationDialogShowsItsWholeTitle() {
        QInputDialog dialog(window);
        ShapeDurationDialog(dialog);
        dialog.show();
        QCOMPARE(dialog.windowTitle(), QString("Exporter le son"));
        QCOMPARE(dialog.labelText(), QString("Durée (secondes) :"));
        // Default of 5 seconds, within 0.1 to 600.
        QCOMPARE(dialog.doubleValue(), 5.0);
        QCOMPARE(dialog.doubleMinimum(), 0.1);
        QCOMPARE(dialog.doubleMaximum(), 600.0);
        // The title in a bold title-bar font, with room for a frame's icon
        // and three buttons of about 24 pixels each, and for the padding
        // between them and at the frame's ends (openbox cut the title of a
        // dialog held to its layout's 200 pixels).
        QFont bold = dialog.font();
        bold.setBold(true);
        // For a title 110 pixels wide in bold, the dialog must be at least 110 + 96 + 24 = 230
        // pixels wide.
        QVERIFY(dialog.width() >=
                QFontMetrics(bold).horizontalAdvance(dialog.windowTitle()) + 4 * 24 + 24);
    }

    void legendText_data() {
        // Index k - 1 holds tag k. As the rows show, tags 1 to 8 are sines and 9 to 16 cosines of
        // 1 to 8 times F; zero amplitudes are left out, terms run by multiple of F, and numbers
        // use a decimal comma and a narrow no-break space between thousands.
        QTest::addColumn<QVector<double>>("amplitudes");  // tags 1..16
        QTest::addColumn<int>("frequency");
        QTest::addColumn<QString>("text");
        QVector<double> start(16, 0.0);
        start[0] = 2.0;
        start[2] = 0.6;
        start[4] = 0.44;
        start[6] = 0.42;
        QTest::newRow("start setting")
            << start << 440
            << "F = 440 Hz ; Sin(F) = 2 ; Sin(3 x F) = 0,6 ; Sin(5 x F) = 0,44 ; "
               "Sin(7 x F) = 0,42";
        QVector<double> mixed(16, 0.0);
        mixed[8] = 1.5;   // Cos(F)
        mixed[1] = 0.02;  // Sin(2 x F)
        mixed[15] = 0.3;  // Cos(8 x F)
        QTest::newRow("cosines, sine before cosine")
            << mixed << 12000
            << QString("F = 12\u202F000 Hz ; Cos(F) = 1,5 ; Sin(2 x F) = 0,02 ; Cos(8 x F) = 0,3");
        QTest::newRow("silence") << QVector<double>(16, 0.0) << 20 << "F = 20 Hz";
    }
    void legendText() {
        QFETCH(QVector<double>, amplitudes);
        QFETCH(int, frequency);
        QFETCH(QString, text);
        TAmplitudes a;
        // TAmplitudes is indexed from 1, so each tag k takes the row's element k - 1.
        for (int k = 1; k <= 16; ++k) a[k] = amplitudes[k - 1];
        QCOMPARE(LegendText(a, frequency), text);
    }

    void legendOffByDefaultOnWhenAskedAndRemembered() {
        QAction* entry = LegendEntry();
        QVERIFY(entry);
        QVERIFY(entry->isCheckable());
        QVERIFY(!entry->isChecked());
        // With the legend off, the exported PNG must equal the drawing area exactly.
        QVERIFY(Menu()->ExportPicture(folder_->filePath("plain.png")));
        const QImage plain(folder_->filePath("plain.png"));
        QCOMPARE(plain.convertToFormat(QImage::Format_RGB32), DrawingArea());

        entry->trigger();
        QVERIFY(Menu()->ExportPicture(folder_->filePath("legend.png")));
        const QImage legend =
            QImage(folder_->filePath("legend.png")).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(legend.width(), plain.width());
        // The legend adds more than 8 pixel rows below the drawing, at the same width.
        QVERIFY(legend.height() > plain.height() + 8);
        // The drawing as it is, the legend's dark text on silver under it.
        QCOMPARE(legend.copy(0, 0, plain.width(), plain.height()), DrawingArea());
        // Counts pixels darker than gray 80 in the added rows; more than 50 shows text was drawn
        // there.
        int dark = 0;
        for (int y = plain.height(); y < legend.height(); ++y)
            for (int x = 0; x < legend.width(); ++x) dark += qGray(legend.pixel(x, y)) < 80;
        QVERIFY(dark > 50);
        QVERIFY(Menu()->ExportPicture(folder_->filePath("legend.svg")));
        QFile svg(folder_->filePath("legend.svg"));
        QVERIFY(svg.open(QIODevice::ReadOnly));
        const QByteArray text = svg.readAll();
        // The SVG's viewBox spans the drawing's width and the taller height, so the legend is in
        // the vector export too.
        QVERIFY(text.contains(
            QString("viewBox=\"0 0 %1 %2\"").arg(plain.width()).arg(legend.height()).toUtf8()));

        // Another run of the window keeps the choice, and can turn it off.
        CloseWindow();
        OpenWindow();
        QVERIFY(LegendEntry()->isChecked());
        LegendEntry()->trigger();
        CloseWindow();
        OpenWindow();
        QVERIFY(!LegendEntry()->isChecked());
    }
};

QTEST_MAIN(TestExport)
#include "test_export.moc"
