/*
 * Builds the dialog once: the constructor creates each label and the OK button, stacks them in one
 * column and then calls retranslateUi, which alone sets the texts. A LanguageChange event runs
 * retranslateUi again, so every shown text follows the installed translation. A clicked link
 * reaches openUrl and goes to the desktop's default handler.
 */
#include "AboutDialog.h"

#include "AppInfo.h"

#include <QDesktopServices>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

AboutDialog::AboutDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutDialog"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    resize(443, 302);

    // Every label is parented to the dialog, which deletes it, and is named after the field that
    // holds it.
    auto label = [this](const char *name) {
        auto *l = new QLabel(this);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    pictureLabel = label("pictureLabel");
    // The maker's picture is 5:2; the label keeps that shape and the picture fills it.
    pictureLabel->setFixedSize(200, 80);
    pictureLabel->setScaledContents(true);
    pictureLabel->setPixmap(QPixmap(QStringLiteral(":/images/brevant.png")));
    productLabel = label("productLabel");
    noticeLabel = label("noticeLabel");
    noticeLabel->setWordWrap(true);
    versionCaption = label("versionCaption");
    versionLabel = label("versionLabel");
    dashLabel = label("dashLabel");
    // A rule of 48 hyphens between the version line and the statement.
    dashLabel->setText(QString(48, QLatin1Char('-')));
    statementLabel = label("statementLabel");
    statementLabel->setWordWrap(true);
    contactCaption = label("contactCaption");
    linkLabel = label("linkLabel");
    // Rich text turns the anchor into a link; TextBrowserInteraction lets mouse and keyboard
    // activate it, which emits linkActivated.
    linkLabel->setTextFormat(Qt::RichText);
    linkLabel->setTextInteractionFlags(Qt::TextBrowserInteraction);
    // The label would open the link itself; openUrl keeps one place that does it.
    linkLabel->setOpenExternalLinks(false);
    okButton = new QPushButton(this);
    okButton->setObjectName(QStringLiteral("okButton"));
    // As the default button it also answers Enter, closing the dialog through accept.
    okButton->setDefault(true);

    auto *version = new QHBoxLayout;
    version->addWidget(versionCaption);
    version->addWidget(versionLabel, 1);
    auto *contact = new QHBoxLayout;
    contact->addWidget(contactCaption);
    contact->addWidget(linkLabel, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(okButton);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pictureLabel, 0, Qt::AlignHCenter);
    layout->addWidget(productLabel);
    layout->addWidget(noticeLabel);
    layout->addLayout(version);
    layout->addWidget(dashLabel);
    layout->addWidget(statementLabel);
    layout->addLayout(contact);
    layout->addLayout(buttons);

    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(linkLabel, &QLabel::linkActivated, this, &AboutDialog::openUrl);
    retranslateUi();
}

QString AboutDialog::webAddress()
{
    // A reserved example domain until the maker has a public page.
    return QStringLiteral("https://brevant.example.com/nivaro");
}

void AboutDialog::retranslateUi()
{
    setWindowTitle(tr("Abuout Nivaro"));
    // The organization name comes untranslated from AppInfo; only the words after it go through
    // tr.
    productLabel->setText(QLatin1String(AppInfo::organizationName) + QLatin1Char(' ') +
                          tr("GNSS visual evaluation software"));
    noticeLabel->setText(tr("Copyright (C) 2026 Brevant. All rights reserved. This program is provided "
                            "as is, without warranty of any kind."));
    versionCaption->setText(tr("Version:"));
    // Built from the AppInfo constants, so it reads "R3.0.0 Build2100" and is never translated.
    versionLabel->setText(QString::asprintf("%s Build%s", AppInfo::versionText, AppInfo::buildNumber));
    statementLabel->setText(tr("Nivaro is developed and maintained by Brevant."));
    contactCaption->setText(tr("Contact us:"));
    // The address is escaped once and fills both the href and the visible text through the
    // twice-used %1.
    linkLabel->setText(QStringLiteral("<a href=\"%1\">%1</a>").arg(webAddress().toHtmlEscaped()));
    okButton->setText(tr("OK"));
}

void AboutDialog::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    // The base handler still runs for every event, the language change included.
    QDialog::changeEvent(event);
}

void AboutDialog::openUrl(QString url)
{
    QDesktopServices::openUrl(QUrl(url));
}
