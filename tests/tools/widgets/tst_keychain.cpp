#include "DGNSSClientWdt.h"
#include "DgnssDriver.h"
#include "FileBytes.h"
#include "SecretStore.h"
#include "TcpOptDialog.h"

#include <QLabel>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>

namespace
{

const char SessionMark[] = "NIVARO_IN_KEYRING_SESSION";

// What the keychain holds under key, read by a store of its own as the next run would. Jobs run
// one after another, so this also waits for earlier writes.
QString stored(const QString &key)
{
    SecretStore store("Nivaro");
    QString text;
    bool done = false;
    store.read(key, [&](const QString &t) {
        text = t;
        done = true;
    });
    return QTest::qWaitFor([&] { return done; }, 15000) ? text : QStringLiteral("(no answer)");
}

} // namespace

// The NTRIP password in a real Secret Service (gnome-keyring on a private session bus): kept in
// the keychain across runs, never in the settings file; an old clear value moves in.
class TestKeychain : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir dir;

private slots:
    void initTestCase()
    {
        if (qEnvironmentVariableIsEmpty(SessionMark))
            QSKIP("needs dbus-run-session and gnome-keyring-daemon for a private keyring");
        SecretStore probe("Nivaro");
        probe.write("probe", "ok");
        if (stored("probe") != "ok")
            QSKIP("the private gnome-keyring did not keep a value; the keychain cannot be tested here");
    }

    void passwordKeptInKeychain()
    {
        QSettings settings(dir.filePath("kept.ini"), QSettings::IniFormat);
        {
            DGNSSClientWdt client(&settings);
            configureInput(client, 1, "127.0.0.1", "2101", "MOUNT", "user", "kc-secret-1");
            QCOMPARE(stored(TcpOptDialog::PasswordKey), QString("kc-secret-1"));
        }
        settings.sync();
        QVERIFY(!fileBytes(settings.fileName()).contains("kc-secret-1"));

        // The next run: the dialog fills the password in from the keychain and says where it is kept.
        DGNSSClientWdt next(&settings);
        next.findChild<QComboBox *>("InComboBox")->setCurrentIndex(1);
        QString shown, note;
        inDialog(
            "TcpOptDialog",
            [&](QWidget *d) {
                auto *edit = d->findChild<QLineEdit *>("PasswordEdit");
                if (QTest::qWaitFor([&] { return !edit->text().isEmpty(); }, 15000))
                    shown = edit->text();
                note = d->findChild<QLabel *>("KeychainLabel")->text();
                d->findChild<QPushButton *>("CancelButton")->click();
            },
            [&] { next.onInOptButton(); });
        QCOMPARE(shown, QString("kc-secret-1"));
        QCOMPARE(note, QString("The password is kept in the system keychain."));
    }

    // A password an older version kept in clear moves to the keychain and leaves the file.
    void clearPasswordMovesIn()
    {
        QSettings settings(dir.filePath("old.ini"), QSettings::IniFormat);
        settings.setValue("TcpOptPara/Password", "kc-old-clear");
        settings.sync();
        DGNSSClientWdt client(&settings);
        QCOMPARE(stored(TcpOptDialog::PasswordKey), QString("kc-old-clear"));
        settings.sync();
        QVERIFY(!fileBytes(settings.fileName()).contains("kc-old-clear"));
    }
};

// The test runs itself again on a private session bus with its own gnome-keyring, under a
// throwaway home, so no user's keyring is read or written.
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty(SessionMark) &&
        !QStandardPaths::findExecutable("dbus-run-session").isEmpty() &&
        !QStandardPaths::findExecutable("gnome-keyring-daemon").isEmpty()) {
        QTemporaryDir home;
        const QString runtime = home.filePath("run");
        if (home.isValid() && QDir().mkpath(runtime) &&
            QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)) {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("HOME", home.path());
            env.insert("XDG_DATA_HOME", home.filePath("data"));
            env.insert("XDG_CONFIG_HOME", home.filePath("config"));
            env.insert("XDG_CACHE_HOME", home.filePath("cache"));
            env.insert("XDG_RUNTIME_DIR", runtime);
            env.insert(SessionMark, "1");
            QStringList args;
            for (int i = 1; i < argc; ++i)
                args << QString::fromLocal8Bit(argv[i]);
            QProcess inner;
            inner.setProcessEnvironment(env);
            inner.setProcessChannelMode(QProcess::ForwardedChannels);
            // The keyring's unlock password comes on standard input and is thrown away with it.
            inner.start("dbus-run-session",
                        QStringList{"--", "sh", "-c",
                                    "gnome-keyring-daemon --unlock --components=secrets >/dev/null; "
                                    "exec \"$0\" \"$@\" </dev/null",
                                    QString::fromLocal8Bit(argv[0])} +
                            args);
            inner.write(QUuid::createUuid().toByteArray());
            inner.closeWriteChannel();
            inner.waitForFinished(-1);
            return inner.exitStatus() == QProcess::NormalExit ? inner.exitCode() : 1;
        }
    }
    QApplication app(argc, argv);
    TestKeychain test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_keychain.moc"
