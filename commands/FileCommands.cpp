// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/FileCommands.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QImage>
#include <QInputDialog>
#include <QLayout>
#include <QMenu>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QSvgGenerator>

#include "commands/ExportJob.h"
#include "commands/ExportLegend.h"
#include "commands/FileNames.h"
#include "commands/PictureDialog.h"
#include "commands/WorkSheet.h"
#include "files/SafeFile.h"
#include "files/WaveFile.h"
#include "mainwindow/UndoSteps.h"
#include "synth/Presets.h"
#include "synth/ProgramState.h"
#include "views/Options.h"
#include "views/PlainMessage.h"

static_assert(MemoryCount == FileMemoryCount, "a file holds every memory");

namespace {

// While it lives, hides those of `widgets` that show: a picture holds the
// drawing and its marks alone.
class THiddenForPicture final {
public:
    explicit THiddenForPicture(const QList<QPointer<QWidget>>& widgets) {
        for (QWidget* w : widgets)
            if (w != nullptr && w->isVisible()) hidden_.append(w);
        for (QWidget* w : hidden_) w->hide();
    }
    ~THiddenForPicture() {
        for (QWidget* w : hidden_) w->show();
    }
    THiddenForPicture(const THiddenForPicture&) = delete;
    THiddenForPicture& operator=(const THiddenForPicture&) = delete;

private:
    QList<QWidget*> hidden_;
};

QString SettingFilter() {
    return TFileCommands::tr("Réglages Palvos (*.palvos)");
}

const QString LegendKey = "export/legend";

// The SVG's size on paper as a PNG of `pixels` at `dotsPerMeter` declares it:
// QSvgGenerator takes its resolution in whole dots an inch, a PNG holds whole
// dots a metre, and the two differ by a few hundredths of a millimetre.
void WritePaperSize(QByteArray& svg, const QSize& pixels, int dotsPerMeter) {
    static const QRegularExpression size(R"(width="[0-9.]+mm" height="[0-9.]+mm")");
    const QRegularExpressionMatch found = size.match(QString::fromLatin1(svg.left(1000)));
    if (!found.hasMatch()) return;
    const auto mm = [dotsPerMeter](int n) {
        return QString::number(n * 1000.0 / dotsPerMeter, 'f', 3);
    };
    svg.replace(found.capturedStart(), found.capturedLength(),
                QString("width=\"%1mm\" height=\"%2mm\"")
                    .arg(mm(pixels.width()), mm(pixels.height()))
                    .toLatin1());
}

}  // namespace

TSettingFile CurrentSettingFile() {
    TSettingFile file;
    file.Current = CurrentSetting();
    file.HasMemories = true;
    file.Memories = MemorySettings(MemorySlots);
    return file;
}

TAppliedState OpenedState(const TSettingFile& file) {
    TAppliedState state;
    state.Setting = file.Current;
    if (file.HasMemories) state.Memories = WithMemorySettings(MemorySlots, file.Memories);
    // What is heard, shown and saved is the file's frequency, even outside
    // the box's range.
    state.FrequencyAsTyped = true;
    return state;
}

TFileCommands::TFileCommands(TPalvos* window)
    : QObject(window), window_(window), menu_(new QMenu(window)) {
    commands_.Open = AddCommand(tr("Ouvrir un réglage…"), QKeySequence(Qt::CTRL | Qt::Key_O),
                                &TFileCommands::AskOpen);
    // Ctrl+S belongs to the menu bar's "Enregistrer le réglage", which saves
    // into the file in use without asking.
    commands_.SaveAs =
        AddCommand(tr("Enregistrer le réglage…"), QKeySequence(), &TFileCommands::AskSave);
    commands_.ExportSound =
        AddCommand(tr("Exporter le son (WAV)…"), QKeySequence(Qt::CTRL | Qt::Key_E),
                   &TFileCommands::AskExportSound);
    commands_.ExportPicture =
        AddCommand(tr("Exporter l'image…"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E),
                   &TFileCommands::AskExportPicture);
    // A window shortcut: the frequency box's own Ctrl+C (copying its text)
    // takes precedence while it has the focus.
    commands_.Copy = AddCommand(tr("Copier l'image"), QKeySequence(Qt::CTRL | Qt::Key_C),
                                &TFileCommands::AskCopy);
    QMenu* presets = menu_->addMenu(tr("Préréglages"));
    commands_.Presets = presets;
    for (int i = 0; i < PresetCount; ++i) {
        QAction* action =
            presets->addAction(QCoreApplication::translate("Presets", Presets()[i].Name.c_str()));
        connect(action, &QAction::triggered, this, [this, i] { ApplyPreset(i); });
    }
    window->installEventFilter(this);
}

QAction* TFileCommands::AddCommand(const QString& caption, const QKeySequence& keys,
                                   void (TFileCommands::*ask)()) {
    QAction* action = menu_->addAction(caption);
    action->setShortcut(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    window_->addAction(action);
    connect(action, &QAction::triggered, this, ask);
    return action;
}

bool TFileCommands::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_ && event->type() == QEvent::ContextMenu) {
        auto* context = static_cast<QContextMenuEvent*>(event);
        // Only the drawing area, not the panel and its controls.
        if (window_->DrawingArea().contains(context->pos())) {
            menu_->popup(context->globalPos());
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void TFileCommands::ApplyPreset(int index) {
    const TUndoStep step(
        window_->Steps(),
        tr("préréglage « %1 »").arg(QString::fromStdString(Presets()[index].Name)));
    window_->ApplyState(TAppliedState(::ApplyPreset(Presets()[index], CurrentSetting())));
}

bool TFileCommands::OpenSetting(const QString& path) {
    return OpenSettingFile(SystemFileName(path));
}

bool TFileCommands::OpenSettingFile(const std::string& path) {
    const QString name = ShownFileName(path);
    const TUndoStep step(window_->Steps(),
                         tr("ouverture de « %1 »").arg(QFileInfo(name).fileName()));
    TSettingFile file;
    std::string error;
    if (!ReadSettingFile(path, file, error)) {
        ShowError(QString::fromStdString(error));
        return false;
    }
    window_->ApplyState(OpenedState(file));
    emit FileUsed(name);
    return true;
}

bool TFileCommands::SaveSetting(const QString& path) {
    std::string error;
    if (!WriteSettingFile(SystemFileName(path), CurrentSettingFile(), error)) {
        ShowError(QString::fromStdString(error));
        return false;
    }
    emit FileUsed(path);
    return true;
}

TExportJob* TFileCommands::Export() const {
    return export_;
}

bool TFileCommands::ExportSound(const QString& path, int steps) {
    std::string error;
    if (export_ != nullptr) {
        ShowError(tr("Une exportation du son est déjà en cours."));
        return false;
    }
    if (!CheckExportSteps(SystemFileName(path), steps, error)) {
        ShowError(QString::fromStdString(error));
        return false;
    }
    // The setting as it is now: the sliders may move during the export.
    export_ = new TExportJob(SystemFileName(path), CurrentSetting(), steps, window_);
    export_->setParent(this);
    connect(export_, &TExportJob::Finished, this,
            [this](bool ok, bool cancelled, const QString& message) {
                export_->deleteLater();
                export_ = nullptr;
                if (!ok && !cancelled) ShowError(message);
                emit SoundExported(ok);
            });
    return true;
}

QImage TFileCommands::Picture() const {
    const THiddenForPicture drawingAlone(screenOnly_);
    return window_->grab(window_->DrawingArea()).toImage();
}

QImage TFileCommands::Picture(const TPictureFormat& format) const {
    if (format.IsScreen()) return Picture();
    const QRect area = window_->DrawingArea();
    const TPictureGeometry g = PictureGeometry(format, area.size(), window_->devicePixelRatioF());
    QImage picture(g.Pixels, QImage::Format_RGB32);
    picture.setDevicePixelRatio(g.Ratio);
    picture.setDotsPerMeterX(g.DotsPerMeter);
    picture.setDotsPerMeterY(g.DotsPerMeter);
    QPainter painter(&picture);
    window_->RenderDrawing(painter, format.Paper);
    return picture;
}

bool TFileCommands::ExportPicture(const QString& path) {
    const TPictureFormat format = TPictureFormat::Remembered();
    const QString refused = PictureFormatError(format);
    if (!refused.isEmpty()) {
        ShowError(refused);
        return false;
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const QString legend = Legend() ? LegendText(Amplitudes, Frequency) : QString();
    if (path.endsWith(".svg", Qt::CaseInsensitive)) {
        // The same drawing, through the same canvas, at the same size: the
        // PNG's in pixels, at the PNG's resolution, so that both have the
        // same size on paper.
        const QRect area = window_->DrawingArea();
        const int band = legend.isEmpty() ? 0 : LegendHeight(legend, window_->font(), area.width());
        const TPictureGeometry g =
            PictureGeometry(format, area.size(), window_->devicePixelRatioF());
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setResolution(g.Dpi);
        svg.setSize(g.Pixels + QSize(0, g.BandPixels(band)));
        svg.setViewBox(QRect(QPoint(0, 0), area.size() + QSize(0, band)));
        svg.setTitle("Palvos");
        QPainter painter(&svg);
        const THiddenForPicture drawingAlone(screenOnly_);
        // The window paints itself and its layers into the SVG as on screen.
        window_->RenderDrawing(painter, format.Paper);
        if (band > 0)
            DrawLegend(painter, QRect(0, area.height(), area.width(), band), legend,
                       window_->font(), format.Paper);
        painter.end();
        WritePaperSize(bytes, g.Pixels + QSize(0, g.BandPixels(band)), g.DotsPerMeter);
    } else {
        const QImage picture = Picture(format);
        (legend.isEmpty() ? picture : WithLegend(picture, legend, window_->font(), format.Paper))
            .save(&buffer, "PNG");
    }
    std::string error;
    if (!WriteFileSafely(SystemFileName(path), bytes.toStdString(), error)) {
        ShowError(QString::fromStdString(error));
        return false;
    }
    return true;
}

bool TFileCommands::WriteSheet(const QString& path) {
    const QByteArray pdf = SheetPdf(window_);
    if (pdf.isEmpty()) {
        ShowError(tr("La fiche n'a pas pu être préparée en PDF."));
        return false;
    }
    std::string error;
    if (!WriteFileSafely(SystemFileName(path), pdf.toStdString(), error)) {
        ShowError(QString::fromStdString(error));
        return false;
    }
    return true;
}

void TFileCommands::AskPrintSheet() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(SheetLayout());
    printer.setFullPage(true);
    printer.setDocName(tr("Fiche Palvos"));
    // "Print to file (PDF)" chosen at first, into the home folder: no
    // printer needs to be set up for a worksheet.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QDir::home().filePath(tr("fiche-palvos.pdf")));
    QPrintDialog dialog(&printer, window_);
    dialog.setWindowTitle(tr("Imprimer une fiche"));
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    if (dialog.exec() != QDialog::Accepted) return;
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        // Written whole or not at all, as every file the program writes.
        if (!printer.outputFileName().isEmpty()) WriteSheet(printer.outputFileName());
        return;
    }
    printer.setPageLayout(SheetLayout());
    printer.setFullPage(true);
    QPainter painter;
    if (!painter.begin(&printer)) {
        ShowError(tr("L'imprimante « %1 » n'a pas accepté la fiche.").arg(printer.printerName()));
        return;
    }
    PaintSheet(painter, window_);
    painter.end();
}

bool TFileCommands::Legend() const {
    return TOptions().value(LegendKey, false).toBool();
}

void TFileCommands::SetLegend(bool on) {
    TOptions().setValue(LegendKey, on);
}

void TFileCommands::CopyPicture() {
    QGuiApplication::clipboard()->setImage(Picture());
}

void TFileCommands::ShowError(const QString& message) {
    ShowPlainMessage(window_, QMessageBox::Warning, message);
}

void TFileCommands::AskOpen() {
    const QString path =
        QFileDialog::getOpenFileName(window_, tr("Ouvrir un réglage"), QString(), SettingFilter());
    if (!path.isEmpty()) OpenSetting(path);
}

void TFileCommands::AskSave() {
    QString path = QFileDialog::getSaveFileName(window_, tr("Enregistrer le réglage"), QString(),
                                                SettingFilter());
    if (path.isEmpty()) return;
    if (!path.endsWith(".palvos")) path += ".palvos";
    SaveSetting(path);
}

void TFileCommands::AskExportSound() {
    QInputDialog ask(window_);
    ShapeDurationDialog(ask);
    if (ask.exec() != QDialog::Accepted) return;
    const double seconds = ask.doubleValue();
    QString path = QFileDialog::getSaveFileName(window_, tr("Exporter le son"), QString(),
                                                tr("Son WAV (*.wav)"));
    if (path.isEmpty()) return;
    if (!path.endsWith(".wav", Qt::CaseInsensitive)) path += ".wav";
    ExportSound(path, static_cast<int>(std::lround(seconds * ExportStepsPerSecond)));
}

void ShapeDurationDialog(QInputDialog& dialog) {
    dialog.setWindowTitle(TFileCommands::tr("Exporter le son"));
    dialog.setInputMode(QInputDialog::DoubleInput);
    dialog.setLabelText(TFileCommands::tr("Durée (secondes) :"));
    dialog.setDoubleRange(0.1, MaxExportSteps / double(ExportStepsPerSecond));
    dialog.setDoubleDecimals(1);
    dialog.setDoubleStep(0.1);
    dialog.setDoubleValue(DefaultExportSteps / double(ExportStepsPerSecond));
    // Wide enough for the whole title beside a frame's buttons, which a
    // dialog sized to its short label would cut.
    constexpr int FrameButtons = 160;  // pixels: the icon and three buttons of a title bar
    const QFont title = QApplication::font("QMdiSubWindowTitleBar");
    const int wanted = QFontMetrics(title).horizontalAdvance(dialog.windowTitle()) + FrameButtons;
    // Its hint first, which lays the dialog out: its own layout would then
    // hold it to that minimum, over the width set here.
    const int least = dialog.minimumSizeHint().width();
    dialog.layout()->setSizeConstraint(QLayout::SetDefaultConstraint);
    dialog.setMinimumWidth(std::max(least, wanted));
}

void TFileCommands::AskExportPicture() {
    const QRect area = window_->DrawingArea();
    TPictureDialog size((QSizeF(area.size()) * window_->devicePixelRatioF()).toSize(), window_);
    if (size.exec() != QDialog::Accepted) return;
    QString filter;
    QString path =
        QFileDialog::getSaveFileName(window_, tr("Exporter l'image"), QString(),
                                     tr("Image PNG (*.png);;Image SVG (*.svg)"), &filter);
    if (path.isEmpty()) return;
    // A typed extension decides the format; the filter only fills one in.
    const bool typed =
        path.endsWith(".svg", Qt::CaseInsensitive) || path.endsWith(".png", Qt::CaseInsensitive);
    if (!typed) path += filter.contains("svg") ? ".svg" : ".png";
    ExportPicture(path);
}
