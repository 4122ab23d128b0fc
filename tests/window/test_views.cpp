// The "Affichage" menu's views and options on the real window.
#include <QAction>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "CheckBox.h"
#include "ExpectedSound.h"
#include "SpinEdit.h"
#include "TeachingMenu.h"
#include "U_Palvo.h"
#include "ViewMenu.h"
#include "WaveBuffer.h"
#include "WindowTestCase.h"

namespace {

uint32_t U32(const uint8_t* p) {
    // Little-endian read. p[3] is widened to uint32_t before the 24-bit shift, so a top byte of
    // 128 or more cannot overflow a signed int.
    return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24;
}

}  // namespace

// Each slot runs on a fresh window: init opens it and calls SetUp, and cleanup calls TearDown and
// then closes it.
class TestViews : public WindowTestCase {
    Q_OBJECT

    TViewControl* Views() const { return window->findChild<TViewControl*>("ViewControl"); }
    // The context menu's "Affichage" entry with this caption.
    QAction* MenuEntry(const QString& caption) const {
        // Finds the top-level entry whose submenu is titled "Affichage", then matches the caption
        // inside that submenu. Returns null when either is missing.
        QMenu* menu = window->findChild<TTeachingMenu*>()->Menu();
        for (QAction* sub : menu->actions()) {
            if (sub->menu() == nullptr || sub->text() != "Affichage") continue;
            for (QAction* a : sub->menu()->actions())
                if (a->text() == caption) return a;
        }
        return nullptr;
    }
    void SetFrequency(int f) {
        window->Freq->SetValue(f);
        window->FreqChange(window->Freq);
    }

private slots:
    void everyOptionIsOffAtFirst() {
        for (const char* caption : {"Boucle sans saut"}) {
            QAction* a = MenuEntry(caption);
            QVERIFY2(a != nullptr, caption);
            QVERIFY(a->isCheckable());
            QVERIFY(!a->isChecked());
        }
        QVERIFY(!SeamlessLoop);
    }

    void seamlessLoopIsHeardAtOnceAndKept() {
        window->cbEntendre->SetChecked(true);
        SetFrequency(445);
        QVERIFY(Playing);
        QCOMPARE(sound.startedImage.size(), size_t(ImageSize));
        // The seam warning says what cures it.
        QVERIFY(window->Freq->toolTip().contains("Boucle sans saut"));

        sound.calls.clear();
        MenuEntry("Boucle sans saut")->trigger();
        QVERIFY(SeamlessLoop);
        // Switching the option while playing must rewrite the sound and then start it again, in
        // that order.
        QCOMPARE(sound.calls, QStringList({"rewrite", "start"}));
        // After the header come 8820 16-bit samples, and the 32-bit field at byte 40 holds their
        // size in bytes, 2 × 8820 = 17640.
        QCOMPARE(sound.startedImage.size(), size_t(HeaderSize + 2 * 8820));
        QCOMPARE(U32(sound.startedImage.data() + 40), 2u * 8820);
        const std::vector<int16_t> loop = oracle::ExpectedLoop(Amplitudes.values(), 445, 8820);
        for (int i = 0; i < 8820; ++i) {
            const uint8_t* p = sound.startedImage.data() + HeaderSize + 2 * i;
            // Each sample is rebuilt little-endian from its two bytes and compared with the
            // oracle's loop for 445.
            QCOMPARE(static_cast<int16_t>(p[0] | p[1] << 8), loop[i]);
        }
        QVERIFY(!window->Freq->toolTip().contains("raccorde"));
        QVERIFY(LoadViewOptions().Seamless);

        // The export follows the option.
        QTemporaryDir folder;
        const QString path = folder.filePath("a.wav");
        QVERIFY(window->findChild<TTeachingMenu*>()->ExportSound(path, 3));
        // The file is 44 header bytes plus 3 × 4410 two-byte samples, which makes 26504 bytes.
        QCOMPARE(QFileInfo(path).size(), 44 + 3 * 4410 * 2);
        QFile wav(path);
        QVERIFY(wav.open(QIODevice::ReadOnly));
        const QByteArray bytes = wav.readAll();
        for (int i = 0; i < 3 * 4410; ++i) {
            const auto* p = reinterpret_cast<const uint8_t*>(bytes.constData()) + 44 + 2 * i;
            // The export repeats the 8820-sample loop, so sample i matches loop[i % 8820]; for
            // example, i = 9000 matches loop[180].
            QCOMPARE(static_cast<int16_t>(p[0] | p[1] << 8), loop[i % 8820]);
        }

        // A new window starts with the kept option.
        CloseWindow();
        OpenWindow(true);
        QVERIFY(MenuEntry("Boucle sans saut")->isChecked());
        QVERIFY(SeamlessLoop);
    }
};

QTEST_MAIN(TestViews)
#include "test_views.moc"
