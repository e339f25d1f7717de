/*
 * Builds the recording dialog in code: a three-way mode choice whose button ids are the values
 * mode() returns, two count fields each enabled only with its radio button, a path field, and OK
 * and Cancel. The path is prefilled from the last file kept in the user's native settings,
 * provided that file still exists. chooseSavePath opens a save dialog at the last folder and
 * writes the folder and the file back after a non-empty choice. Callers read filePath, mode and
 * limit once exec has returned Accepted.
 */
#include "SaveDataDlg.h"

#include <QButtonGroup>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QVBoxLayout>

namespace
{
// The user's native store, not the program's INI file.
struct NativeStore : QSettings {
    // On Unix, Qt's native format is an INI-style file in the user's configuration folder,
    // separate from the program's own INI. Each method opens its own instance of it.
    NativeStore() : QSettings(QSettings::NativeFormat, QSettings::UserScope, "Brevant", "Nivaro") {}
};
} // namespace

SaveDataDlg::SaveDataDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName("saveDialog");
    setWindowTitle(tr("Save Data configuration"));
    // Removes the title-bar help button that Qt adds to dialogs on some platforms.
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    resize(467, 231);
    setMinimumSize(422, 208);
    setMaximumSize(470, 231);

    auto *group = new QGroupBox(tr("Data Save Mode"), this);
    group->setObjectName("saveGroup");
    auto *defaultRadio = new QRadioButton(tr("Defaut Mode"), group);
    defaultRadio->setObjectName("defaultRadio");
    // With one button checked from the start in an exclusive group, mode() returns 0, 1 or 2 and
    // never -1.
    defaultRadio->setChecked(true);
    auto *tagRadio = new QRadioButton(tr("By Epoch Number"), group);
    tagRadio->setObjectName("tagRadio");
    auto *sizeRadio = new QRadioButton(tr("By File Size"), group);
    sizeRadio->setObjectName("sizeRadio");
    modeGroup = new QButtonGroup(this);
    modeGroup->addButton(defaultRadio, 0);
    modeGroup->addButton(tagRadio, 1);
    // These ids are the case labels limit() switches on.
    modeGroup->addButton(sizeRadio, 2);

    auto makeEdit = [group](const char *name) {
        auto *edit = new QLineEdit("0", group);
        edit->setObjectName(name);
        // Disabled at first to match the unchecked radios; the toggled connections below keep each
        // field's enabled state equal to its radio's.
        edit->setEnabled(false);
        return edit;
    };
    tagEdit = makeEdit("tagEdit");
    sizeEdit = makeEdit("sizeEdit");
    connect(tagRadio, &QRadioButton::toggled, tagEdit, &QLineEdit::setEnabled);
    connect(sizeRadio, &QRadioButton::toggled, sizeEdit, &QLineEdit::setEnabled);

    auto label = [group](const char *name, const QString &text) {
        auto *l = new QLabel(text, group);
        l->setObjectName(name);
        return l;
    };
    auto *grid = new QGridLayout(group);
    grid->addWidget(defaultRadio, 0, 0);
    grid->addWidget(tagRadio, 1, 0);
    grid->addWidget(label("label", tr("Every File")), 1, 1);
    grid->addWidget(tagEdit, 1, 2);
    grid->addWidget(label("label_3", tr("Epoch(s)")), 1, 3);
    grid->addWidget(sizeRadio, 2, 0);
    grid->addWidget(label("label_2", tr("Every File")), 2, 1);
    grid->addWidget(sizeEdit, 2, 2);
    grid->addWidget(label("label_4", tr("M")), 2, 3);

    pathEdit = new QLineEdit(this);
    pathEdit->setObjectName("FilePathEdit");
    auto *pathButton = new QPushButton(tr("Save Path"), this);
    pathButton->setObjectName("savePathButton");
    connect(pathButton, &QPushButton::clicked, this, &SaveDataDlg::chooseSavePath);
    auto *okButton = new QPushButton(tr("OK"), this);
    okButton->setObjectName("saveOkButton");
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    auto *cancelButton = new QPushButton(tr("Cancel"), this);
    cancelButton->setObjectName("saveCancelButton");
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    auto *pathRow = new QHBoxLayout;
    pathRow->addWidget(pathEdit);
    pathRow->addWidget(pathButton);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(pathRow);
    layout->addLayout(buttons);

    // A stored file that no longer exists is ignored, and the field stays empty.
    NativeStore store;
    const QString last = store.value("LogSave/LogSaveFileName").toString();
    if (!last.isEmpty() && QFileInfo::exists(last))
        pathEdit->setText(last);
}

QString SaveDataDlg::filePath() const
{
    return pathEdit->text();
}

int SaveDataDlg::mode() const
{
    return modeGroup->checkedId();
}

qint64 SaveDataDlg::limit() const
{
    switch (mode()) {
    case 1:
        // toLongLong gives 0 for text that is not a number as well as for the initial "0". The
        // field belonging to the other mode is ignored.
        return tagEdit->text().toLongLong();
    case 2:
        return sizeEdit->text().toLongLong();
    default:
        return 0;
    }
}

QString SaveDataDlg::withLogSuffix(const QString &path)
{
    // A name with any suffix is kept: "run" becomes "run.log" and "run.txt" stays as it is. An
    // empty name from a cancelled dialog stays empty, so the caller's check sees it.
    if (path.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    return path + ".log";
}

void SaveDataDlg::chooseSavePath()
{
    NativeStore store;
    const QString folder = store.value("LogSave/LogSavePath", ",").toString();
    // A cancelled save dialog returns an empty name. withLogSuffix leaves it empty, so it ends in
    // the warning without touching the store or the field.
    const QString chosen =
        withLogSuffix(QFileDialog::getSaveFileName(this, tr("Save File"), folder, tr("log file(*.log)")));
    if (chosen.isEmpty()) {
        QMessageBox::warning(this, tr("File Path"),
                             tr("File path cannot be empty!\nPlease choose the save file's path!"));
        return;
    }
    // Folder and file are stored only after a non-empty choice; the folder is the absolute
    // directory of the chosen file.
    store.setValue("LogSave/LogSavePath", QFileInfo(chosen).absolutePath());
    store.setValue("LogSave/LogSaveFileName", chosen);
    pathEdit->setText(chosen);
}
