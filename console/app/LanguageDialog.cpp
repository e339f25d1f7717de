/*
 * Builds the language dialog in code with fixed bilingual texts, not passed through tr, so they
 * read the same whichever language is active. It also adds a combo of Chinese at index 0 and
 * English at index 1, plus OK/Cancel buttons. OK first emits settingOK with the combo's index
 * through the slot connected by name, then accepts the dialog.
 */
#include "LanguageDialog.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

LanguageDialog::LanguageDialog(QWidget *parent) : QDialog(parent)
{
    // Both languages on every text: whoever is asked may read only one of them.
    setObjectName(QStringLiteral("LanguageDialog"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    resize(325, 188);
    setWindowTitle(QStringLiteral("语言设置(Language Setting)"));

    groupBox = new QGroupBox(this);
    groupBox->setObjectName(QStringLiteral("groupBox"));
    label = new QLabel(groupBox);
    label->setObjectName(QStringLiteral("label"));
    label->setText(
        QStringLiteral("<table><tr><td><img src=\":/images/languageConfig.png\"></td>"
                       "<td valign=\"middle\">&nbsp;请选择语言(Please select a language)</td></tr></table>"));
    comboBox = new QComboBox(groupBox);
    comboBox->setObjectName(QStringLiteral("comboBox"));
    comboBox->addItem(QStringLiteral("中文"));
    comboBox->addItem(QStringLiteral("English"));
    // Chinese is preselected, so OK without a change reports index 0.
    comboBox->setCurrentIndex(0);

    auto *inner = new QVBoxLayout(groupBox);
    inner->addWidget(label);
    inner->addWidget(comboBox);

    okButton = new QPushButton(QStringLiteral("OK"), this);
    okButton->setObjectName(QStringLiteral("okButton"));
    // OK is the default button, so pressing Enter in the dialog takes the shown language.
    okButton->setDefault(true);
    cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(groupBox);
    layout->addLayout(buttons);

    // on_okButton_clicked is connected by its name, before OK accepts.
    QMetaObject::connectSlotsByName(this);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void LanguageDialog::on_okButton_clicked()
{
    // The index is 0 or 1 here, since the combo always holds both items and one is selected from
    // the start.
    emit settingOK(comboBox->currentIndex());
}
