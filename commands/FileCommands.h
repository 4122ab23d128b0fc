// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <string>

#include "commands/PictureFormat.h"
#include "files/SettingFile.h"
#include "mainwindow/U_Palvo.h"

class QAction;
class TExportJob;
class QImage;
class QInputDialog;
class QMenu;

// The current setting and the ten memories, as a file holds them.
TSettingFile CurrentSettingFile();
// What opening `file` makes current: its setting with its frequency as
// written, and its memories when it carries them.
TAppliedState OpenedState(const TSettingFile& file);

// The commands of the drawing area's context menu, each also on a keyboard
// shortcut of the window: open and save a setting file, export the sound as
// WAV, export or copy the picture, and the presets. A preset or an opened
// setting is applied the way a memory is restored (TPalvos::ApplyState).
// Failures are shown in a message box and change nothing. Child of the
// window; user-interface thread.
class TFileCommands final : public QObject {
    Q_OBJECT

public:
    explicit TFileCommands(TPalvos* window);

    QMenu* Menu() const { return menu_; }

    // The context menu's own actions, which the menu bar shows too.
    struct TCommands {
        QAction* Open = nullptr;
        QAction* SaveAs = nullptr;  // asks for a file name
        QAction* ExportSound = nullptr;
        QAction* ExportPicture = nullptr;
        QAction* Copy = nullptr;
        QMenu* Presets = nullptr;
    };
    const TCommands& Commands() const { return commands_; }

    // Whether "Exporter l'image…" adds the legend under the picture; kept
    // between runs, off at first.
    bool Legend() const;
    void SetLegend(bool on);

    // The commands, without their dialogs: each returns false and shows its
    // message when it fails. A QString path reaches the system through
    // QFile::encodeName.
    bool OpenSetting(const QString& path);
    // `path` as the system names it (bytes, such as a command line's).
    bool OpenSettingFile(const std::string& path);
    bool SaveSetting(const QString& path);
    // Starts the export on a worker (see TExportJob) and returns; false, with
    // its message, when it cannot start: a bad duration, or an export under
    // way. A failure of the write itself is shown when it ends.
    bool ExportSound(const QString& path, int steps);  // steps of 0.1 s
    // The export under way, or nullptr.
    TExportJob* Export() const;
    // PNG, or SVG by the ".svg" suffix, at the size and in the colours of
    // the remembered TPictureFormat; a format that cannot be exported is
    // refused with its message.
    bool ExportPicture(const QString& path);
    // "Imprimer une fiche" written as a PDF file (see WorkSheet.h).
    bool WriteSheet(const QString& path);
    // "Imprimer une fiche…": the print dialog, on "print to file (PDF)" at
    // first; a PDF is written as WriteSheet writes it.
    void AskPrintSheet();
    void CopyPicture();
    void ApplyPreset(int index);

    // The drawing area as it is now, at its current size, without what is
    // shown over it on the screen only.
    QImage Picture() const;
    // The same in `format`: drawn again at its size and in its colours
    // unless it is the screen's.
    QImage Picture(const TPictureFormat& format) const;
    // `widget`, over the drawing area, stays out of pictures (exported or
    // copied) while it shows.
    void LeaveOutOfPictures(QWidget* widget) { screenOnly_.append(widget); }

signals:
    // An export has ended: written, failed (its message shown) or cancelled.
    void SoundExported(bool ok);
    // A setting file was opened or saved: the one "Enregistrer le réglage" writes to.
    void FileUsed(const QString& path);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAction* AddCommand(const QString& caption, const QKeySequence& keys,
                        void (TFileCommands::*ask)());
    void AskOpen();
    void AskSave();
    void AskExportSound();
    void AskExportPicture();
    void AskCopy() { CopyPicture(); }
    void ShowError(const QString& message);

    TPalvos* window_;
    QMenu* menu_;
    QPointer<TExportJob> export_;
    TCommands commands_;
    QList<QPointer<QWidget>> screenOnly_;
};

// Sets up the WAV export's duration dialog: its title, label, range and
// start value, and a width that shows the whole title.
void ShapeDurationDialog(QInputDialog& dialog);
