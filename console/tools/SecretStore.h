#ifndef SECRETSTORE_H
#define SECRETSTORE_H

#include <QObject>
#include <QString>

#include <functional>

// Passwords in the system keychain (Secret Service through QtKeychain), never in a settings file
// or the log. Without a keychain a password lives only for the run; persistent() says which.
class SecretStore : public QObject
{
    Q_OBJECT
public:
    explicit SecretStore(const QString &service, QObject *parent = nullptr);

    // `done` gets the stored text, or an empty one when there is none or no keychain.
    void read(const QString &key, std::function<void(const QString &)> done);
    void write(const QString &key, const QString &secret);
    bool persistent() const { return keychainWorks; }

private:
    QString service;
    bool keychainWorks = true;
};

#endif // SECRETSTORE_H
