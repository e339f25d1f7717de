/*
 * Builds a fixed-size dialog with one digit-only line edit and Confirm/Cancel buttons. Confirm
 * stays disabled until the text passes the validator, so accept can only follow a number of 1 to
 * 18 digits, which epoch() then converts.
 */
#include "GoToEpochDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

GoToEpochDialog::GoToEpochDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName("GoToEpoch");
    setWindowTitle(tr("goto epoch"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setFixedSize(255, 98);
    auto *label = new QLabel(tr("Epoch No.:"), this);
    QFont font = label->font();
    font.setPointSize(12);
    label->setFont(font);
    epochEdit = new QLineEdit(this);
    epochEdit->setObjectName("EpochEdit");
    // Up to 18 digits: every epoch number of a 64-bit index.
    epochEdit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{1,18}"), epochEdit));
    okButton = new QPushButton(tr("Confirm"), this);
    okButton->setObjectName("OkButton");
    // Disabled at first because the empty text is not acceptable input; textChanged switches it on
    // once a digit is typed.
    okButton->setEnabled(false);
    auto *cancelButton = new QPushButton(tr("Cancel"), this);
    cancelButton->setObjectName("CancelButton");
    connect(epochEdit, &QLineEdit::textChanged, this, &GoToEpochDialog::on_EpochEdit_textChanged);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    auto *row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(epochEdit);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addLayout(buttons);
}

qint64 GoToEpochDialog::epoch() const
{
    // The validator keeps the text to digits, and 18 digits stay below the qint64 maximum, so the
    // conversion succeeds; an empty edit gives 0.
    return epochEdit->text().toLongLong();
}

void GoToEpochDialog::on_EpochEdit_textChanged(const QString &)
{
    okButton->setEnabled(epochEdit->hasAcceptableInput());
}
