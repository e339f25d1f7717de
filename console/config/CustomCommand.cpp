/*
 * Edits three reset sentences (hot, warm and cold) stored under fixed keys in an INI file at path.
 * A static lookup reads one of them and falls back to a built-in default. The constructor lays out
 * three label and edit rows, a save button and a status line, then translates the texts and loads
 * the file, and every show loads it again. Saving first checks each non-empty field with
 * CfgCmdProtocol::isOneSentence and writes all three fields only when every one passes.
 */
#include "CustomCommand.h"

#include "CfgCmdProtocol.h"

#include <QDebug>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>

namespace
{

// keys and defaults share the index 0 hot, 1 warm, 2 cold.
const char *const keys[3] = {"customCommand/hot_reset_cmd", "customCommand/warm_reset_cmd",
                             "customCommand/cold_reset_cmd"};
const char *const defaults[3] = {"$reset,0,0", "$reset,0,h01", "$reset,0,hff"};

} // namespace

CustomCommand::CustomCommand(const QString &filePath, QWidget *parent) : QDialog(parent), path(filePath)
{
    setObjectName("CustomCommand");
    resize(400, 183);
    auto *grid = new QGridLayout(this);
    // These hold pointers to the member pointers, so the loop fills le_hotcmd, le_warmcmd and
    // le_coldcmd directly.
    QLineEdit **edits[3] = {&le_hotcmd, &le_warmcmd, &le_coldcmd};
    static const char *const names[3] = {"le_hotcmd", "le_warmcmd", "le_coldcmd"};
    for (int i = 0; i < 3; ++i) {
        labels[i] = new QLabel(this);
        *edits[i] = new QLineEdit(this);
        (*edits[i])->setObjectName(names[i]);
        grid->addWidget(labels[i], i, 0);
        grid->addWidget(*edits[i], i, 1);
    }
    pb_save = new QPushButton(this);
    pb_save->setObjectName("pb_save");
    grid->addWidget(pb_save, 3, 1, Qt::AlignRight);
    lb_status = new QLabel(this);
    lb_status->setObjectName("lb_status");
    lb_status->setWordWrap(true);
    grid->addWidget(lb_status, 4, 0, 1, 2);
    connect(pb_save, &QPushButton::clicked, this, &CustomCommand::saveCustomCommand);
    retranslate();
    load();
}

QString CustomCommand::resetSentence(const QString &filePath, int type)
{
    // An out-of-range type returns an empty string without opening the file.
    if (type < 0 || type > 2)
        return QString();
    QSettings custom(filePath, QSettings::IniFormat);
    const QString stored = custom.value(keys[type]).toString();
    // For example, type 1 with its key absent or empty gives "$reset,0,h01".
    return stored.isEmpty() ? QString(defaults[type]) : stored;
}

void CustomCommand::retranslate()
{
    setWindowTitle(tr("CustomCommand"));
    labels[0]->setText(tr("Hot  Reset:"));
    labels[1]->setText(tr("Warm Reset:"));
    labels[2]->setText(tr("Cold Reset:"));
    pb_save->setText(tr("save"));
}

void CustomCommand::load()
{
    QSettings custom(path, QSettings::IniFormat);
    // The edits show the stored text, not the default, so an empty field stands for the default.
    le_hotcmd->setText(custom.value(keys[0]).toString());
    le_warmcmd->setText(custom.value(keys[1]).toString());
    le_coldcmd->setText(custom.value(keys[2]).toString());
    // This clears any message left from an earlier save.
    lb_status->clear();
}

void CustomCommand::showEvent(QShowEvent *event)
{
    // The fields reload before the base handler shows the dialog, so unsaved edits never reappear.
    load();
    QDialog::showEvent(event);
}

void CustomCommand::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslate();
}

void CustomCommand::saveCustomCommand()
{
    qDebug() << "Save custom command!";
    const QLineEdit *edits[3] = {le_hotcmd, le_warmcmd, le_coldcmd};
    // A reset action writes the text with one line end: anything that is not one sentence would
    // send something else, so nothing is saved.
    for (int i = 0; i < 3; ++i) {
        const QString text = edits[i]->text();
        // An empty field is allowed. It is stored empty, and resetSentence turns it into the
        // default.
        if (!text.isEmpty() && !CfgCmdProtocol::isOneSentence(text)) {
            lb_status->setText(tr("%1 \"%2\" is not one command sentence; nothing was saved.")
                                   .arg(labels[i]->text(), text.left(40)));
            return;
        }
    }
    QSettings custom(path, QSettings::IniFormat);
    for (int i = 0; i < 3; ++i)
        custom.setValue(keys[i], edits[i]->text());
    custom.sync();
    // The status is read after sync so that a failed write is reported instead of Saved.
    if (custom.status() != QSettings::NoError)
        lb_status->setText(tr("Could not write %1; the commands were not saved.").arg(path));
    else
        lb_status->setText(tr("Saved."));
}
