#include "SecretStore.h"

#include <QDebug>
#include <qt5keychain/keychain.h>

SecretStore::SecretStore(const QString &service, QObject *parent) : QObject(parent), service(service) {}

void SecretStore::read(const QString &key, std::function<void(const QString &)> done)
{
    // No parent: the keychain answers asynchronously and would call into a job deleted with its
    // owner; the job deletes itself when done, and the connection ends with `this`.
    auto *job = new QKeychain::ReadPasswordJob(service);
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(key);
    connect(job, &QKeychain::Job::finished, this, [this, job, done](QKeychain::Job *) {
        if (job->error() != QKeychain::NoError && job->error() != QKeychain::EntryNotFound) {
            keychainWorks = false;
            qDebug() << "No keychain, passwords are kept for this run only:" << job->errorString();
        }
        done(job->error() == QKeychain::NoError ? job->textData() : QString());
    });
    job->start();
}

void SecretStore::write(const QString &key, const QString &secret)
{
    auto *job = new QKeychain::WritePasswordJob(service);
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(key);
    job->setTextData(secret);
    connect(job, &QKeychain::Job::finished, this, [this, job](QKeychain::Job *) {
        if (job->error() != QKeychain::NoError) {
            keychainWorks = false;
            qDebug() << "Password not stored (no keychain):" << job->errorString();
        }
    });
    job->start();
}
