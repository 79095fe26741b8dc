// The terminal's picture kept between starts: read back it equals the drawing pixel for pixel
// at every ratio, a damaged or foreign file is ignored and replaced, and a link planted at the
// file's name is neither read nor written through.
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "simulator/ui/artwork.h"

namespace appgen {

namespace {

namespace fs = std::filesystem;

// Drives the artwork cache through real files in a temporary folder and checks what it gives
// against pictures drawn without that folder. Constructing an artwork object with a cache is the
// whole operation: it loads the stored picture if that is acceptable, otherwise it draws and
// stores, and fromCache() tells which happened. The tests therefore build objects in a deliberate
// order, changing the file between two constructions. The last test leaves pictures aside and
// checks how the environment picks the user's folder.
std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The stream is a temporary, so it is flushed and closed at the end of the statement and a
// following read sees all the bytes.
void write(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Every image the artwork gives, as the screen would get it.
void compareImages(const SimulatorArtwork& got, const SimulatorArtwork& drawn) {
    // A failing check returns from this helper only; the test is marked as failed, but its caller
    // goes on.
    QCOMPARE(got.body().toImage(), drawn.body().toImage());
    QCOMPARE(got.body().devicePixelRatio(), drawn.body().devicePixelRatio());
    for (const KeyInfo& key : Keys)
        for (const bool pressed : {false, true})
            QVERIFY2(
                got.key(key.code, pressed).toImage() == drawn.key(key.code, pressed).toImage(),
                qPrintable(QStringLiteral("key %1, pressed %2").arg(int(key.code)).arg(pressed)));
}

} // namespace

class ArtworkCacheTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    [[nodiscard]] fs::path folder() const {
        // A subfolder that does not exist at first, so storing a picture also has to create its
        // folder.
        return fs::path(m_dir.path().toStdString()) / "appgen";
    }

  private slots:
    // Runs before every test and every data row, so no row finds a picture stored by an earlier
    // one. Removing a folder that is not there is no error.
    void init() { fs::remove_all(folder()); }

    void read_back_it_equals_the_drawing_data() {
        QTest::addColumn<qreal>("ratio");
        QTest::newRow("100 %") << qreal(1.0);
        QTest::newRow("125 %") << qreal(1.25);
        QTest::newRow("150 %") << qreal(1.5);
        QTest::newRow("200 %") << qreal(2.0);
    }
    void read_back_it_equals_the_drawing() {
        QFETCH(qreal, ratio);
        const ArtworkCache cache(folder(), "1.32");
        const SimulatorArtwork drawn(ratio, ArtworkCache());
        // The first construction finds an empty cache, draws and stores; the second, with the same
        // ratio and version, has to load.
        const SimulatorArtwork first(ratio, cache);
        QVERIFY(!first.fromCache());
        QVERIFY(fs::is_regular_file(cache.fileFor(ratio)));
        const SimulatorArtwork second(ratio, cache);
        QVERIFY(second.fromCache());
        compareImages(second, drawn);
    }

    void a_damaged_or_foreign_file_is_ignored_and_replaced_data() {
        QTest::addColumn<QString>("damage");
        QTest::newRow("empty") << "empty";
        QTest::newRow("cut short") << "short";
        QTest::newRow("a byte longer") << "long";
        QTest::newRow("a pixel changed") << "pixel";
        QTest::newRow("another version's") << "version";
        QTest::newRow("another ratio's") << "ratio";
        QTest::newRow("no cache file at all") << "text";
    }
    void a_damaged_or_foreign_file_is_ignored_and_replaced() {
        QFETCH(QString, damage);
        const qreal ratio = 1.5;
        const ArtworkCache cache(folder(), "1.32");
        const fs::path file = cache.fileFor(ratio);
        { const SimulatorArtwork made(ratio, cache); }
        const std::string good = contents(file);
        std::string bad = good;
        if (damage == "empty") {
            bad.clear();
        } else if (damage == "short") {
            bad.resize(bad.size() - 100);
        } else if (damage == "long") {
            // Appends a real NUL byte, so the size grows by one while all earlier bytes stay the
            // same.
            bad += '\0';
        } else if (damage == "pixel") {
            // Flipping one bit always changes the byte, for example 0x00 to 0x10 or 0xFF to 0xEF,
            // and keeps the file's length.
            bad[bad.size() / 2] = char(bad[bad.size() / 2] ^ 0x10);
        } else if (damage == "version") {
            // The older version gets its own folder, so making its file leaves the one under test
            // alone; being inside folder(), it is cleared by init() too.
            const ArtworkCache older(folder() / "older", "1.31");
            { const SimulatorArtwork made(ratio, older); }
            bad = contents(older.fileFor(ratio));
        } else if (damage == "ratio") {
            { const SimulatorArtwork made(2.0, cache); }
            bad = contents(cache.fileFor(2.0));
        } else {
            bad = "appgen artwork cache 1\nnothing else\n";
        }
        // Guards the test itself: if the damage changed nothing, the refusal expected below would
        // be wrong.
        QVERIFY(bad != good);
        write(file, bad);

        const SimulatorArtwork drawn(ratio, ArtworkCache());
        const SimulatorArtwork ignoring(ratio, cache);
        QVERIFY(!ignoring.fromCache());
        compareImages(ignoring, drawn);
        // Equality of bytes also requires that storing the same ratio and version twice gives
        // identical files.
        QVERIFY2(contents(file) == good, "the drawing replaced the file");
        QVERIFY(SimulatorArtwork(ratio, cache).fromCache());
    }

    // A link to a good file, and one to a file that does not exist yet.
    void a_link_at_the_name_is_not_followed() {
        const qreal ratio = 1.0;
        // Storing here also brings folder() into being, which create_symlink() below needs.
        const ArtworkCache elsewhere(folder() / "elsewhere", "1.32");
        { const SimulatorArtwork made(ratio, elsewhere); }
        const fs::path target = elsewhere.fileFor(ratio);
        const std::string targetBytes = contents(target);
        const fs::path missing = folder() / "missing";
        const ArtworkCache cache(folder(), "1.32");
        const fs::path file = cache.fileFor(ratio);

        for (const fs::path& pointed : {target, missing}) {
            // Clears the regular file left by the first pass, since create_symlink() fails on an
            // existing name.
            fs::remove(file);
            fs::create_symlink(pointed, file);
            const SimulatorArtwork artwork(ratio, cache);
            QVERIFY(!artwork.fromCache());
            // Both checks are needed: is_regular_file() follows links and would accept a link to
            // the good target.
            QVERIFY(!fs::is_symlink(file));
            QVERIFY(fs::is_regular_file(file));
            QCOMPARE(contents(target), targetBytes);
            QVERIFY(!fs::exists(missing));
            QVERIFY(SimulatorArtwork(ratio, cache).fromCache());
        }
    }

    void the_user_folder_follows_the_xdg_base_directories_data() {
        QTest::addColumn<QByteArray>("xdg");
        QTest::addColumn<QString>("expected");
        QTest::newRow("XDG_CACHE_HOME") << QByteArray("/srv/cache") << "/srv/cache/appgen";
        QTest::newRow("unset") << QByteArray() << "/home/someone/.cache/appgen";
        QTest::newRow("relative") << QByteArray("cache") << "/home/someone/.cache/appgen";
    }
    void the_user_folder_follows_the_xdg_base_directories() {
        QFETCH(QByteArray, xdg);
        QFETCH(QString, expected);
        const QByteArray home = qgetenv("HOME"), cacheHome = qgetenv("XDG_CACHE_HOME");
        // Kept apart from the value, so that a variable set to empty is not restored as unset.
        const bool hadCacheHome = qEnvironmentVariableIsSet("XDG_CACHE_HOME");
        qputenv("HOME", "/home/someone");
        if (xdg.isNull())
            qunsetenv("XDG_CACHE_HOME");
        else
            qputenv("XDG_CACHE_HOME", xdg);
        // No check stands between changing and restoring the environment, because a failing one
        // would return early and leave the changed values to later tests.
        const fs::path got = ArtworkCache::userFolder();
        qputenv("HOME", home);
        if (hadCacheHome)
            qputenv("XDG_CACHE_HOME", cacheHome);
        else
            qunsetenv("XDG_CACHE_HOME");
        QCOMPARE(QString::fromStdString(got.string()), expected);
    }
};

} // namespace appgen

QTEST_MAIN(appgen::ArtworkCacheTest)
#include "artwork_cache_test.moc"
