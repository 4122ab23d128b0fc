// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <cmath>

#include "commands/FileCommands.h"
#include "commands/PictureDialog.h"
#include "commands/WorkSheet.h"
#include "mainwindow/U_Palvo.h"
#include "program/Language.h"
#include "tests/mainwindow/WindowTestCase.h"
#include "views/Options.h"

// Worksheets: the exported picture's size and colours, the SVG's size on
// paper, and the printed sheet written as PDF, read back with poppler's
// pdftotext and pdftoppm.
class TestSheets final : public WindowTestCase {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> folder_;

    // The drawing area of the test's window at its start size, at scale 1
    // (the offscreen platform's window has no frame).
    static constexpr int AreaWidth = 400;
    static constexpr int AreaHeight = 508;

    // Each test gets its own temporary folder, and the whole "export" settings group is removed so
    // that no format remembered by an earlier test carries over. The dialog test relies on this
    // when it expects an empty "export/size" after a refusal.
    void SetUp() override {
        folder_ = std::make_unique<QTemporaryDir>();
        TOptions().remove("export");
    }
    // Returns the first TFileCommands object found among the window's children.
    TFileCommands* Files() const { return window->findChild<TFileCommands*>(); }

    // The format as the settings file holds it, written by hand.
    static void Choose(const QString& size, int pixels, double centimetres, bool paper) {
        // This bypasses the dialog and its checks, so ExportPicture reads these four keys as if
        // they had been remembered, including values the dialog would refuse.
        TOptions options;
        options.setValue("export/size", size);
        options.setValue("export/widthPixels", pixels);
        options.setValue("export/widthCentimetres", centimetres);
        options.setValue("export/paper", paper);
    }

    // A setting with every kind of harmonic: sine only, cosine only, both,
    // and none (7F). Amplitudes on the sliders' steps of 0,02.
    void MoveToTheSheetSetting() {
        // Index n − 1 holds harmonic n. A slider's position is 100 − 50 × amplitude, rounded: 2
        // gives 0, 0.44 gives 100 − 22 = 78, and 0.3 gives 85.
        const double sine[] = {2, 0, 0.6, 0, 0.44, 0.6, 0, 0};
        const double cosine[] = {0, 0.5, 0, 1, 0, 0.8, 0, 0.3};
        for (int n = 1; n <= 8; ++n) {
            window->MoveSlider(n, 100 - static_cast<int>(std::lround(50 * sine[n - 1])));
            window->MoveSlider(8 + n, 100 - static_cast<int>(std::lround(50 * cosine[n - 1])));
        }
        // Amplitudes is indexed from 1, with the sines at 1 to 8 and the cosines at 9 to 16. Index
        // 6 is therefore the sixth sine and 14 the sixth cosine, read back from slider positions
        // 70 and 60.
        QCOMPARE(Amplitudes[6], 0.6);
        QCOMPARE(Amplitudes[14], 0.8);
    }

    // The curve's row at logical column x, from the formula alone: the
    // middle cy plus each harmonic scaled by cy ÷ 8, at phase 2π(x − cx)/cx.
    static double CurveRow(int x, int cx, int cy) {
        // The phase is 0 at x = cx and −2π at x = 0, so the area holds two periods, one in each
        // half. For example, x = 50 with cx = 200 gives 2π × (−150) / 200 = −1.5π.
        const double phi = 2 * M_PI * (x - cx) / cx;
        // The sum starts at the middle row, and every term is scaled by cy / 8. With cy = 254 and
        // a sine amplitude of 2, the first harmonic alone moves the row by up to 63.5.
        double a = cy;
        for (int n = 1; n <= 8; ++n)
            a += (std::sin(n * phi) * Amplitudes[n] + std::cos(n * phi) * Amplitudes[8 + n]) * cy /
                 8;
        return a;
    }

    // The message box the next call shows, its text, closed at once.
    QString NextMessage(const std::function<void()>& call) {
        QString text;
        // A zero-delay timer fires only once an event loop runs. Here that is the message box's
        // own modal loop inside call, so the box is read and accepted there and call can return.
        // If no box is active when the timer fires, text stays empty.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr) return;
            text = box->text();
            box->accept();
        });
        call();
        return text;
    }

    // Runs an outside tool found by name, waiting up to 30 seconds.
    static QByteArray Run(const QString& program, const QStringList& arguments) {
        QProcess process;
        process.start(program, arguments);
        // On a timeout or a non-zero exit, the tool's error output is logged and an empty array is
        // returned. The callers' own checks, such as non-empty text or an image file that must
        // exist, then fail.
        if (!process.waitForFinished(30000) || process.exitCode() != 0) {
            qWarning() << program << arguments << process.readAllStandardError();
            return QByteArray();
        }
        return process.readAllStandardOutput();
    }

private slots:
    void pictureSizeAndColours_data() {
        QTest::addColumn<QString>("size");
        QTest::addColumn<int>("pixels");
        QTest::addColumn<double>("centimetres");
        QTest::addColumn<bool>("paper");
        QTest::addColumn<QSize>("expected");
        QTest::addColumn<int>("dotsPerMetre");
        // 96 dpi = 96 / 0,0254 = 3779,5 dots a metre, stored whole; 300 dpi
        // = 11811. A width w in pixels gives a height of w × 508 / 400.
        QTest::newRow("screen") << "screen" << 0 << 0.0 << false << QSize(400, 508) << 3780;
        // Choosing paper changes only the colours, not the size.
        QTest::newRow("screen, for print")
            << "screen" << 0 << 0.0 << true << QSize(400, 508) << 3780;
        // 1000 × 508 / 400 = 1270.
        QTest::newRow("1000 px") << "pixels" << 1000 << 0.0 << false << QSize(1000, 1270) << 3780;
        // The widest allowed.
        QTest::newRow("4000 px, for print")
            << "pixels" << 4000 << 0.0 << true << QSize(4000, 5080) << 3780;
        // 10 cm = 10 / 2,54 × 300 = 1181,1 px; 1181 × 508 / 400 = 1499,9.
        QTest::newRow("10 cm") << "centimetres" << 0 << 10.0 << false << QSize(1181, 1500) << 11811;
        // 5 cm = 590,6 px; 591 × 508 / 400 = 750,6.
        QTest::newRow("5 cm, for print")
            << "centimetres" << 0 << 5.0 << true << QSize(591, 751) << 11811;
    }
    void pictureSizeAndColours() {
        QFETCH(QString, size);
        QFETCH(int, pixels);
        QFETCH(double, centimetres);
        QFETCH(bool, paper);
        QFETCH(QSize, expected);
        QFETCH(int, dotsPerMetre);
        // This is a precondition: every expected size in the data rows is derived from a 400 × 508
        // area.
        QCOMPARE(window->DrawingArea().size(), QSize(AreaWidth, AreaHeight));
        Choose(size, pixels, centimetres, paper);
        const QString path = folder_->filePath("wave.png");
        QVERIFY(Files()->ExportPicture(path));
        // Converting to RGB32 puts the picture in the same format as the screen grab it is
        // compared with, and makes pixel() return opaque colours.
        const QImage picture = QImage(path).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(picture.size(), expected);
        QCOMPARE(picture.dotsPerMeterX(), dotsPerMetre);
        QCOMPARE(picture.dotsPerMeterY(), dotsPerMetre);

        // The scale from logical to picture pixels: 1000 / 400 = 2.5, or 591 / 400 = 1.4775 for 5
        // cm.
        const double r = double(expected.width()) / AreaWidth;
        // Samples the centre of logical pixel (x, y) in the picture, truncated. With r = 2.5, the
        // point (5, 5) reads picture pixel (13, 13).
        const auto at = [&](double x, double y) {
            return QColor(
                picture.pixel(static_cast<int>((x + 0.5) * r), static_cast<int>((y + 0.5) * r)));
        };
        // With the start size, cx is 200 and cy is 254.
        const int cx = AreaWidth / 2;
        const int cy = AreaHeight / 2;
        // The ground in a corner, the horizontal axis where the curve is far
        // from it (a quarter period left of the middle of the first period),
        // and the black curve there.
        QCOMPARE(at(5, 5), paper ? QColor(Qt::white) : QColor(192, 192, 192));
        QCOMPARE(at(AreaWidth - 5, AreaHeight - 5),
                 paper ? QColor(Qt::white) : QColor(192, 192, 192));
        // x = 50. The first period runs from 0 to 200, with its middle at 100, and a quarter
        // period is 50.
        const int x = cx / 4;
        // The curve must be more than 20 rows from the axis here, so that the pixel read on the
        // axis below is not covered by the stroke.
        QVERIFY(std::abs(CurveRow(x, cx, cy) - cy) > 20);
        // The horizontal axis is red on screen and grey 150 on paper.
        QCOMPARE(at(x, cy), paper ? QColor(150, 150, 150) : QColor(255, 0, 0));
        // The vertical axis in the middle column, read near the top, where it has the same colour.
        QCOMPARE(at(cx, 20), paper ? QColor(150, 150, 150) : QColor(255, 0, 0));
        const double row = std::round(CurveRow(x, cx, cy));
        int darkest = 255;
        // The loop steps by one picture pixel (1 / r logical pixel) over three logical rows around
        // the formula's row. With r = 2.5 that makes 8 samples. At least one of them must be pure
        // black in both modes.
        for (double y = row - 1; y <= row + 1; y += 1.0 / r)
            darkest = std::min(darkest, qGray(at(x, y).rgb()));
        QCOMPARE(darkest, 0);
        // Only the default format has to match the screen pixel for pixel. The other sizes are
        // drawn again at their own scale.
        if (size == "screen" && !paper) {
            // The screen's own pixels, as before there was any choice.
            QCOMPARE(picture, window->grab(window->DrawingArea())
                                  .toImage()
                                  .convertToFormat(QImage::Format_RGB32));
        }
    }

    // The legend rows turn the legend on for both the PNG and the SVG. The SVG's paper size must
    // still follow the PNG's.
    void svgHasThePngsSizeOnPaper_data() {
        QTest::addColumn<QString>("size");
        QTest::addColumn<int>("pixels");
        QTest::addColumn<double>("centimetres");
        QTest::addColumn<bool>("legend");
        QTest::newRow("screen") << "screen" << 0 << 0.0 << false;
        QTest::newRow("screen with legend") << "screen" << 0 << 0.0 << true;
        QTest::newRow("1000 px") << "pixels" << 1000 << 0.0 << false;
        QTest::newRow("10 cm with legend") << "centimetres" << 0 << 10.0 << true;
    }
    void svgHasThePngsSizeOnPaper() {
        QFETCH(QString, size);
        QFETCH(int, pixels);
        QFETCH(double, centimetres);
        QFETCH(bool, legend);
        // Screen colours only, since paper changes no size.
        Choose(size, pixels, centimetres, false);
        Files()->SetLegend(legend);
        QVERIFY(Files()->ExportPicture(folder_->filePath("wave.png")));
        QVERIFY(Files()->ExportPicture(folder_->filePath("wave.svg")));
        const QImage png(folder_->filePath("wave.png"));
        // Millimetres on paper: pixels ÷ dots a metre × 1000.
        const double widthMm = png.width() * 1000.0 / png.dotsPerMeterX();
        const double heightMm = png.height() * 1000.0 / png.dotsPerMeterY();
        QFile file(folder_->filePath("wave.svg"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString svg = QString::fromUtf8(file.readAll());
        // Captures the width and height in millimetres from the root svg element. The height must
        // come right after the width.
        const QRegularExpressionMatch match =
            QRegularExpression(R"(<svg[^>]*\swidth="([0-9.]+)mm"\s+height="([0-9.]+)mm")")
                .match(svg);
        // If there is no match, the first 400 characters of the SVG are shown.
        QVERIFY2(match.hasMatch(), qPrintable(svg.left(400)));
        // To the thousandth of a millimetre the SVG gives.
        QVERIFY2(std::abs(match.captured(1).toDouble() - widthMm) < 0.0011,
                 qPrintable(match.captured(1) + " mm against " + QString::number(widthMm)));
        QVERIFY2(std::abs(match.captured(2).toDouble() - heightMm) < 0.0011,
                 qPrintable(match.captured(2) + " mm against " + QString::number(heightMm)));
        // The drawing's own coordinates, in logical pixels, as before.
        QVERIFY(svg.contains(QString("viewBox=\"0 0 %1 ").arg(AreaWidth)));
        // Turned off again at the end of the row.
        Files()->SetLegend(false);
    }

    void dialogStartsOnTheScreenAndRefusesTooWide_data() {
        QTest::addColumn<QString>("size");
        QTest::addColumn<double>("width");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("said");  // in the message when refused
        // 4000 is accepted as the widest. At 4001 the message names the limit, written with a
        // narrow no-break space as the thousands separator.
        QTest::newRow("4000 px") << "pixels" << 4000.0 << true << "";
        QTest::newRow("4001 px") << "pixels" << 4001.0 << false << "4\u202F000 pixels";
        // Too narrow a width is refused as well, with a message that contains 16.
        QTest::newRow("10 px") << "pixels" << 10.0 << false << "16";
        // 33.8 / 2.54 × 300 = 3992.1 px, within the limit.
        QTest::newRow("33,8 cm") << "centimetres" << 33.8 << true << "";
        // 34 cm = 4015,7 px.
        QTest::newRow("34 cm") << "centimetres" << 34.0 << false << "4\u202F016 pixels";
    }
    void dialogStartsOnTheScreenAndRefusesTooWide() {
        QFETCH(QString, size);
        QFETCH(double, width);
        QFETCH(bool, accepted);
        QFETCH(QString, said);
        // The dialog is built with the area's size, which its screen choice shows.
        TPictureDialog dialog(QSize(AreaWidth, AreaHeight), window);
        // Off at first: the screen's size and colours.
        QVERIFY(dialog.ScreenChoice()->isChecked());
        QVERIFY(!dialog.PaperChoice()->isChecked());
        QVERIFY(dialog.ScreenChoice()->text().contains("400 × 508"));
        // show() rather than exec(): a refused accept() leaves the dialog open, which the
        // visibility check below detects.
        dialog.show();
        if (size == "pixels")
            dialog.PixelsBox()->setValue(static_cast<int>(width));
        else
            dialog.CentimetresBox()->setValue(width);
        // Paper is ticked in every row, so whether it is remembered shows whether the choice was
        // kept.
        dialog.PaperChoice()->setChecked(true);
        // accept() runs inside NextMessage, so the refusal's message box is caught and closed.
        const QString message = NextMessage([&] { dialog.accept(); });
        QCOMPARE(dialog.result() == QDialog::Accepted, accepted);
        QCOMPARE(dialog.isVisible(), !accepted);
        QCOMPARE(message.isEmpty(), accepted);
        if (!accepted) QVERIFY2(message.contains(said), qPrintable(message));
        // Remembered only when accepted.
        const TOptions options;
        // An empty value when refused holds only because SetUp removed the "export" group.
        QCOMPARE(options.value("export/size").toString(), accepted ? size : QString());
        QCOMPARE(options.value("export/paper", false).toBool(), accepted);
        if (accepted) {
            // A new dialog must start from the remembered choices.
            TPictureDialog again(QSize(AreaWidth, AreaHeight), window);
            QVERIFY(again.PaperChoice()->isChecked());
            QCOMPARE(again.PixelsChoice()->isChecked(), size == "pixels");
            QCOMPARE(again.CentimetresChoice()->isChecked(), size == "centimetres");
        }
    }

    void aFormatBeyondTheLimitWritesNothing() {
        // As a settings file edited by hand may hold it.
        Choose("pixels", 5000, 0, false);
        const QString path = folder_->filePath("wide.png");
        bool written = true;
        // written starts true, so the check below proves that ExportPicture returned false.
        const QString message = NextMessage([&] { written = Files()->ExportPicture(path); });
        QVERIFY(!written);
        QVERIFY2(message.contains("5\u202F000"), qPrintable(message));
        // A refused export leaves no file behind, not even an empty one.
        QVERIFY(!QFile::exists(path));
    }

    void printDialogWritesAPdfAtFirst() {
        // "Print to file (PDF)" into the home folder, without a printer.
        QTemporaryDir home;
        // HOME is pointed at a temporary folder so that the PDF lands there. The scope guard puts
        // back the old value even when a check fails.
        const QByteArray homeBefore = qgetenv("HOME");
        const auto restore = qScopeGuard([&] { qputenv("HOME", homeBefore); });
        qputenv("HOME", home.path().toLocal8Bit());
        QAction* entry = nullptr;
        // Scans each menu of the menu bar for the French caption. The last match found is kept.
        for (QAction* title : window->MenuBar()->actions())
            if (title->menu() != nullptr)
                for (QAction* a : title->menu()->actions())
                    if (a->text() == "Imprimer une fiche…") entry = a;
        QVERIFY(entry);
        QCOMPARE(entry->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
        QString title;
        // The print dialog is modal, so the zero-delay timer runs inside its loop. It checks the
        // dialog's kind and title, then accepts the dialog with its first choice, printing to a
        // PDF file.
        QTimer::singleShot(0, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            QVERIFY(dialog && dialog->inherits("QPrintDialog"));
            title = dialog->windowTitle();
            static_cast<QDialog*>(dialog)->accept();
        });
        entry->trigger();
        QCOMPARE(title, QString("Imprimer une fiche"));
        const QString pdf = home.filePath("fiche-palvos.pdf");
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Every PDF begins with these five bytes.
        QVERIFY(file.read(5) == "%PDF-");
        // With "-" as the output, pdftotext writes the text to standard output.
        QVERIFY(QString::fromUtf8(Run("pdftotext", {pdf, "-"})).contains("Fréquence fondamentale"));
    }

    // Last: the English row leaves the program's English texts installed.
    void sheetAsPdf_data() {
        // The English row switches the program's language, which this file never switches back;
        // hence this test runs last.
        QTest::addColumn<bool>("english");
        QTest::addColumn<QStringList>("lines");  // each on a line of its own, spaces collapsed
        QTest::addColumn<QString>("legend");
        // The table gives, for each harmonic, n × 440 Hz, the sine and cosine amplitudes, A =
        // √(sine² + cosine²) and φ = atan2(cosine, sine) in degrees. For example, 2F has 0 and
        // 0.5, giving A = 0.5 and φ = 90°. 7F, all zero, has no phase and shows a dash. The legend
        // lists only the non-zero terms, sine before cosine, with 2 and 1 written without
        // decimals.
        QTest::newRow("French") << false
                                << QStringList{
                                       "Fréquence fondamentale : 440 Hz",
                                       "Harmonique Fréquence Sinus Cosinus A φ",
                                       "F 440 Hz 2,00 0,00 2,00 0,0°",
                                       "2F 880 Hz 0,00 0,50 0,50 90,0°",
                                       "3F 1 320 Hz 0,60 0,00 0,60 0,0°",
                                       "4F 1 760 Hz 0,00 1,00 1,00 90,0°",
                                       "5F 2 200 Hz 0,44 0,00 0,44 0,0°",
                                       // atan2(0,8; 0,6) = 53,13°; √(0,36 + 0,64) = 1.
                                       "6F 2 640 Hz 0,60 0,80 1,00 53,1°",
                                       "7F 3 080 Hz 0,00 0,00 0,00 —",
                                       "8F 3 520 Hz 0,00 0,30 0,30 90,0°",
                                   }
                                << "F = 440 Hz ; Sin(F) = 2 ; Cos(2 x F) = 0,5 ; Sin(3 x F) = 0,6 ; "
                                   "Cos(4 x F) = 1 ; Sin(5 x F) = 0,44 ; Sin(6 x F) = 0,6 ; "
                                   "Cos(6 x F) = 0,8 ; Cos(8 x F) = 0,3";
        // English uses commas for thousands and points for decimals, where French uses spaces and
        // commas.
        QTest::newRow("English") << true
                                 << QStringList{
                                        "Fundamental frequency: 440 Hz",
                                        "Harmonic Frequency Sine Cosine A φ",
                                        "F 440 Hz 2.00 0.00 2.00 0.0°",
                                        "2F 880 Hz 0.00 0.50 0.50 90.0°",
                                        "3F 1,320 Hz 0.60 0.00 0.60 0.0°",
                                        "4F 1,760 Hz 0.00 1.00 1.00 90.0°",
                                        "5F 2,200 Hz 0.44 0.00 0.44 0.0°",
                                        "6F 2,640 Hz 0.60 0.80 1.00 53.1°",
                                        "7F 3,080 Hz 0.00 0.00 0.00 —",
                                        "8F 3,520 Hz 0.00 0.30 0.30 90.0°",
                                    }
                                 << "F = 440 Hz ; Sin(F) = 2 ; Cos(2 x F) = 0.5 ; Sin(3 x F) = 0.6 "
                                    "; Cos(4 x F) = 1 ; Sin(5 x F) = 0.44 ; Sin(6 x F) = 0.6 ; "
                                    "Cos(6 x F) = 0.8 ; Cos(8 x F) = 0.3";
    }
    void sheetAsPdf() {
        QFETCH(bool, english);
        QFETCH(QStringList, lines);
        QFETCH(QString, legend);
        // UseLanguage must succeed, or the English row fails at once.
        if (english) QVERIFY(UseLanguage(lgEnglish));
        MoveToTheSheetSetting();
        const QString pdf = folder_->filePath("sheet.pdf");
        QVERIFY(Files()->WriteSheet(pdf));

        // The text, each row of the table on a line of its own.
        QString text = QString::fromUtf8(Run("pdftotext", {"-layout", pdf, "-"}));
        QVERIFY(!text.isEmpty());
        // French thousands separators come out as narrow or plain no-break spaces. They are turned
        // into spaces to match the expected "1 320".
        text.replace(QChar(0x202F), ' ').replace(QChar(0x00A0), ' ');
        QStringList found;
        // simplified() collapses the runs of spaces that the layout puts between columns.
        for (const QString& line : text.split('\n')) found << line.simplified();
        for (const QString& line : lines)
            QVERIFY2(found.contains(line), qPrintable(line + "\n---\n" + found.join('\n')));
        // The legend, wrapped over lines.
        QVERIFY2(text.simplified().contains(legend), qPrintable(text.simplified()));
        // The multiline option lets ^ and $ match at each line of pdfinfo's output. The sheet must
        // fit on exactly one page.
        QVERIFY(
            QString::fromUtf8(Run("pdfinfo", {pdf}))
                .contains(QRegularExpression("^Pages: +1$", QRegularExpression::MultilineOption)));

        // The curve, at 200 dots an inch: dark where the formula puts it,
        // light away from it.
        const QString prefix = folder_->filePath("page");
        // -singlefile with -gray writes one file, the prefix plus ".pgm", with no page number
        // added.
        Run("pdftoppm", {"-r", "200", "-gray", "-singlefile", pdf, prefix});
        const QImage page(prefix + ".pgm");
        // When PALVOS_KEEP_SHEET is set, a copy of each page is kept for looking at by eye.
        if (qEnvironmentVariableIsSet("PALVOS_KEEP_SHEET"))
            page.save(qEnvironmentVariable("PALVOS_KEEP_SHEET") +
                      (english ? "-en.png" : "-fr.png"));
        QCOMPARE(page.size(), QSize(1653, 2339));  // A4, 210 × 297 mm, at 200 dpi: 1653,5 × 2338,6
        // The wave's place on the page, in millimetres, for a drawing of the area's size.
        const QRectF wave = SheetWaveRect(QSize(AreaWidth, AreaHeight));
        const double perPixel = wave.width() / AreaWidth;  // millimetres per logical pixel
        // Millimetres to page pixels at 200 dpi: 25.4 mm gives 200, and 10 mm gives lround(78.74)
        // = 79.
        const auto toPage = [&](double mm) {
            return static_cast<int>(std::lround(mm / 25.4 * 200));
        };
        const int cx = AreaWidth / 2;
        const int cy = AreaHeight / 2;
        int checked = 0;
        // (393 − 3) / 5 + 1 = 79 columns, 3 pixels clear of each side.
        for (int x = 3; x < AreaWidth - 3; x += 5) {
            // The stroke joins the neighbouring columns, so the rows it covers here span the
            // formula's rows at x − 1, x and x + 1.
            double lo = CurveRow(x, cx, cy);
            double hi = lo;
            for (const int n : {x - 1, x + 1}) {
                lo = std::min(lo, CurveRow(n, cx, cy));
                hi = std::max(hi, CurveRow(n, cx, cy));
            }
            const int px = toPage(wave.left() + (x + 0.5) * perPixel);
            int darkest = 255;
            // A page pixel is 0,56 logical pixel: a steep stroke may only half
            // cover the column, so its neighbours count too.
            for (int py = toPage(wave.top() + (lo - 1) * perPixel);
                 py <= toPage(wave.top() + (hi + 2) * perPixel); ++py)
                for (int dx = -1; dx <= 1; ++dx)
                    darkest = std::min(darkest, qGray(page.pixel(px + dx, py)));
            // Below 80 counts as the stroke. Grey axes and a half-covered edge are lighter than
            // that.
            QVERIFY2(darkest < 80, qPrintable(QString("column %1: %2").arg(x).arg(darkest)));
            // Away from the curve and the frame, only the ground and the grey axes.
            for (int y = 4; y < AreaHeight - 4; ++y) {
                if (y > lo - 5 && y < hi + 5) continue;
                const int py = toPage(wave.top() + (y + 0.5) * perPixel);
                // Above 120 is the ground or the grey axes, never the black stroke.
                QVERIFY2(qGray(page.pixel(px, py)) > 120,
                         qPrintable(QString("column %1, row %2").arg(x).arg(y)));
            }
            ++checked;
        }
        QCOMPARE(checked, 79);  // columns 3, 8 … 393
    }
};

QTEST_MAIN(TestSheets)
#include "test_sheets.moc"
