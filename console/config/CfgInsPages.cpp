/*
 * Builds four receiver configuration pages on CfgBaseWidget: integrated navigation ("CFGINS"),
 * installation angles ("CFGROTAT"), lever arms ("CFGLARM") and odometer level direction
 * ("CFGODOFWD"). Each constructor calls buildForm, places its own widgets in the shared group and
 * grid, sets its seven status texts, calls retranslate and only then connects its editors. After
 * that, every edit or combo change rebuilds the whole setting sentence in MsgLine through
 * CfgSentences. Query sends the row's query sentence through sendQuery, and Send hands over to
 * sendCheckedSetting. Combos are created with empty items, and retranslate fills in their texts by
 * index, so a language change rewrites texts but never the item count.
 */
#include "CfgInsPages.h"

#include "CfgSentences.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace
{

// Marked under the "CfgBaseWidget" translation context rather than each page's, so all four pages
// share one translation of this text as the last entry of their texts.
const char *const emptyText =
    QT_TRANSLATE_NOOP("CfgBaseWidget", "Command statement is empty,please check the configuration content!");

} // namespace

// --- Integrated navigation -------------------------------------------------------------------------

CFGInsWidget::CFGInsWidget(QWidget *parent, const QString &itemText, QTreeWidget *tree)
    : CfgBaseWidget(parent, itemText, tree, "CFGINS")
{
    buildForm(true, false, true, true, false);
    // Object names address the combos from outside; the labels are fixed field names and are not
    // translated.
    static const char *const names[4] = {"ModeCombo", "ImuTypeCombo", "OdoTypeCombo", "MapTypeCombo"};
    static const char *const labels[4] = {"Mode", "ImuSrcType", "OdoSrcType", "MapSrcType"};
    // Row i of the grid holds the label in column 0 and combo i in column 1.
    for (int i = 0; i < 4; ++i) {
        combos[i] = new QComboBox(group);
        combos[i]->setObjectName(names[i]);
        grid->addWidget(new QLabel(labels[i], group), i, 0);
        grid->addWidget(combos[i], i, 1);
    }
    // These counts (2, 3, 3, 2) decide how many rows of items retranslate fills; for example
    // combos[1] has 3 items, so items[1][0..2] are all used.
    combos[0]->addItems({"", ""});
    combos[1]->addItems({"", "", ""});
    combos[2]->addItems({"", "", ""});
    combos[3]->addItems({"", ""});
    // Passed as QT_TR_NOOP marks, so the texts stay untranslated here and are translated where
    // they are shown.
    statusCaption = QT_TR_NOOP("Message status bar:");
    texts = {QT_TR_NOOP("Succeed"),
             QT_TR_NOOP("Invalid return value!"),
             nullptr,
             QT_TR_NOOP("Failed"),
             QT_TR_NOOP("Succeed"),
             QT_TR_NOOP("Failed"),
             emptyText};
    // Runs before the connects, like the addItems calls above, so the first selection (index -1 to
    // 0) does not rebuild MsgLine during construction.
    retranslate();
    // qOverload picks the int signal; the lambda reads currentText at signal time, which is
    // already the newly chosen item.
    connect(combos[0], qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this] { onModeCombo(combos[0]->currentText()); });
    connect(combos[1], qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this] { onImuTypeCombo(combos[1]->currentText()); });
    connect(combos[2], qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this] { onOdoTypeCombo(combos[2]->currentText()); });
    connect(combos[3], qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this] { onMapTypeCombo(combos[3]->currentText()); });
    StatusLabel->clear();
}

void CFGInsWidget::retranslate()
{
    // The last caption is empty here, while the installation-angle page passes its note in that
    // place.
    setCaptions(tr("Integrated Navigation Config"), tr("Message:"), tr("Querry"), tr("Send"), QString());
    // Rows with two texts leave their third entry as an empty QString; it is never read, because
    // the loop stops at each combo's count.
    const QString items[4][3] = {
        {tr("1-Car Mode(Default)"), tr("0-Disable DR")},
        {tr("1-In IMU Chip Input"), tr("0-Close IMU Input"), tr("4-Ex IMU Device UART Input")},
        {tr("1-In Odo Pulse Cnt"), tr("0-Close Odo Input"), tr("4-Ex Odo Pulse Cnt")},
        {tr("4-Ex MapInfo，Use UART Input"), tr("0-Close Map Input")}};
    for (int c = 0; c < 4; ++c)
        for (int i = 0; i < combos[c]->count(); ++i)
            combos[c]->setItemText(i, items[c][i]);
}

// The changed field takes the signalled text and the others take their combos' current texts; the
// built sentence replaces whatever is in MsgLine, typed edits included.
void CFGInsWidget::rebuild(int changed, const QString &text)
{
    QString fields[4];
    for (int i = 0; i < 4; ++i)
        fields[i] = i == changed ? text : combos[i]->currentText();
    MsgLine->setText(CfgSentences::insSentence(fields[0], fields[1], fields[2], fields[3]));
}

void CFGInsWidget::onModeCombo(QString str)
{
    rebuild(0, str);
}
void CFGInsWidget::onImuTypeCombo(QString str)
{
    rebuild(1, str);
}
void CFGInsWidget::onOdoTypeCombo(QString str)
{
    rebuild(2, str);
}
void CFGInsWidget::onMapTypeCombo(QString str)
{
    rebuild(3, str);
}

void CFGInsWidget::onPollCurMsg()
{
    sendQuery(protocol().querySentence());
}

void CFGInsWidget::onSendCfgMsg()
{
    sendCheckedSetting();
}

// --- Installation angles ---------------------------------------------------------------------------

CFGRotatWidget::CFGRotatWidget(QWidget *parent, const QString &itemText, QTreeWidget *tree)
    : CfgBaseWidget(parent, itemText, tree, "CFGROTAT")
{
    buildForm(true, false, true, true, true);
    static const char *const names[3] = {"AnglexEdit", "AngleyEdit", "AnglezEdit"};
    for (int i = 0; i < 3; ++i) {
        // Angles start at "0", so a sentence built before any edit still has three values.
        edits[i] = new QLineEdit("0", group);
        edits[i]->setObjectName(names[i]);
        angleLabels[i] = new QLabel(group);
        grid->addWidget(angleLabels[i], i, 0);
        grid->addWidget(edits[i], i, 1);
    }
    modeLabel = new QLabel(group);
    AngleModeCombo = new QComboBox(group);
    AngleModeCombo->setObjectName("AngleModeCombo");
    AngleModeCombo->addItems({"", "", ""});
    // Its long item texts would widen the page past the window; the open list still shows them.
    AngleModeCombo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    AngleModeCombo->setMinimumContentsLength(24);
    grid->addWidget(modeLabel, 3, 0);
    grid->addWidget(AngleModeCombo, 3, 1);
    picture = new QLabel(group);
    picture->setObjectName("CarCoordPicture");
    // Loaded from the Qt resource system and stretched to the fixed 216 x 180 size below.
    picture->setPixmap(QPixmap(":/images/carcoord.png"));
    picture->setScaledContents(true);
    picture->setFixedSize(216, 180);
    // The picture spans row 4 across both columns, below the three angle rows and the mode row.
    grid->addWidget(picture, 4, 0, 1, 2, Qt::AlignCenter);
    texts = {QT_TR_NOOP("Query success!"),
             QT_TR_NOOP("The returned statement is incomplete,please re-query!"),
             nullptr,
             QT_TR_NOOP("Query failed,please re-query!"),
             QT_TR_NOOP("Configuration success!"),
             QT_TR_NOOP("Configuration failed,please reconfigure!"),
             emptyText};
    retranslate();
    // textChanged also fires on setText, so filling an edit from code rebuilds the sentence as
    // well.
    connect(edits[0], &QLineEdit::textChanged, this, &CFGRotatWidget::onChangeAnglex);
    connect(edits[1], &QLineEdit::textChanged, this, &CFGRotatWidget::onChangeAngley);
    connect(edits[2], &QLineEdit::textChanged, this, &CFGRotatWidget::onChangeAnglez);
    connect(AngleModeCombo, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this] { onAngleModeCombo(AngleModeCombo->currentText()); });
    StatusLabel->clear();
}

void CFGRotatWidget::retranslate()
{
    setCaptions(tr("Installation Angle Configuration"), tr("Message:"), tr("Query"), tr("Send"),
                tr("Note:In automatic installation mode ,there is no need to input the sensor mount angle."));
    angleLabels[0]->setText(tr("AngleX"));
    angleLabels[1]->setText(tr("AngleY"));
    angleLabels[2]->setText(tr("AngleZ"));
    modeLabel->setText(tr("Mode"));
    AngleModeCombo->setItemText(0, tr("2-Aotomatic installation mode(Do not input angle configuration)"));
    AngleModeCombo->setItemText(1, tr("0-Artifical installation mode(The accuracy is within 10°)"));
}

// All three angle texts go over every time; changed tells rotationSentence which edit moved, and
// modeText supplies the mode for it.
void CFGRotatWidget::rebuild(int changed, const QString &modeText)
{
    MsgLine->setText(CfgSentences::rotationSentence({edits[0]->text(), edits[1]->text(), edits[2]->text()},
                                                    changed, modeText));
}

void CFGRotatWidget::onChangeAnglex(QString)
{
    rebuild(0, AngleModeCombo->currentText());
}
void CFGRotatWidget::onChangeAngley(QString)
{
    rebuild(1, AngleModeCombo->currentText());
}
void CFGRotatWidget::onChangeAnglez(QString)
{
    rebuild(2, AngleModeCombo->currentText());
}
void CFGRotatWidget::onAngleModeCombo(QString str)
{
    // -1 because no angle edit changed, only the mode.
    rebuild(-1, str);
}

void CFGRotatWidget::onPollCurMsg()
{
    sendQuery(protocol().querySentence());
}

void CFGRotatWidget::onSendCfgMsg()
{
    sendCheckedSetting();
}

// --- Lever arms ------------------------------------------------------------------------------------

CFGLarmWidget::CFGLarmWidget(QWidget *parent, const QString &itemText, QTreeWidget *tree)
    : CfgBaseWidget(parent, itemText, tree, "CFGLARM")
{
    buildForm(true, false, true, true, false);
    static const char *const names[7] = {"IMUxEdit",  "IMUyEdit",  "IMUzEdit",     "GNSSxEdit",
                                         "GNSSyEdit", "GNSSzEdit", "WheelBaseEdit"};
    // These short field symbols stay untranslated; their meaning is given in the description
    // column.
    static const char *const labels[7] = {"Lx", "Ly", "Lz", "Gx", "Gy", "Gz", "B"};
    // Headings take row 0 above the settings and description columns, so each field row is shifted
    // down by one (i + 1).
    headings[0] = new QLabel(group);
    headings[1] = new QLabel(group);
    grid->addWidget(headings[0], 0, 1);
    grid->addWidget(headings[1], 0, 2);
    for (int i = 0; i < 7; ++i) {
        edits[i] = new QLineEdit(group);
        edits[i]->setObjectName(names[i]);
        descriptions[i] = new QLabel(group);
        grid->addWidget(new QLabel(labels[i], group), i + 1, 0);
        grid->addWidget(edits[i], i + 1, 1);
        grid->addWidget(descriptions[i], i + 1, 2);
    }
    texts = {QT_TR_NOOP("Query success!"),
             QT_TR_NOOP("The returned statement is incomplete,please re-try!"),
             nullptr,
             QT_TR_NOOP("Query failed,please re-try!"),
             QT_TR_NOOP("Configuration success"),
             QT_TR_NOOP("Configuration failed,please reconfigure!"),
             emptyText};
    retranslate();
    connect(edits[0], &QLineEdit::textChanged, this, &CFGLarmWidget::onChangeIMUx);
    connect(edits[1], &QLineEdit::textChanged, this, &CFGLarmWidget::onChangeIMUy);
    connect(edits[2], &QLineEdit::textChanged, this, &CFGLarmWidget::onChangeIMUz);
    connect(edits[3], &QLineEdit::textChanged, this, &CFGLarmWidget::onChangeGNSSx);
    connect(edits[4], &QLineEdit::textChanged, this, &CFGLarmWidget::onChangeGNSSy);
    connect(edits[5], &QLineEdit::textChanged, this, &CFGLarmWidget::onChangeGNSSz);
    connect(edits[6], &QLineEdit::textChanged, this, &CFGLarmWidget::onChangeWheelBase);
    StatusLabel->clear();
}

void CFGLarmWidget::retranslate()
{
    setCaptions(tr("Lever Arm Configuration"), tr("Message:"), tr("Query"), tr("Send"), QString());
    headings[0]->setText(tr("Settings"));
    headings[1]->setText(tr("Description"));
    // This local array shadows the member status texts, so the loop below writes only the
    // description labels.
    const QString texts[7] = {tr("X distance from the VRP to IMU,Right for positive."),
                              tr("Y distance from the VRP to IMU,Forward for positive."),
                              tr("Z distance from the VRP to IMU,Upward for positive."),
                              tr("X distance from the VRP to ant,Right for positive."),
                              tr("Y distance from the VRP to ant,Forward for positive."),
                              tr("Z distance from the VRP to ant,Upward for positive."),
                              tr("Length of the rear axle.")};
    for (int i = 0; i < 7; ++i)
        descriptions[i]->setText(texts[i]);
}

// The seven edit texts go in fixed order, IMU x/y/z, antenna x/y/z, then rear axle, with the index
// of the edit that changed.
void CFGLarmWidget::rebuild(int changed)
{
    QStringList values;
    for (QLineEdit *e : edits)
        values << e->text();
    MsgLine->setText(CfgSentences::leverArmSentence(values, changed));
}

void CFGLarmWidget::onChangeIMUx(QString)
{
    rebuild(0);
}
void CFGLarmWidget::onChangeIMUy(QString)
{
    rebuild(1);
}
void CFGLarmWidget::onChangeIMUz(QString)
{
    rebuild(2);
}
void CFGLarmWidget::onChangeGNSSx(QString)
{
    rebuild(3);
}
void CFGLarmWidget::onChangeGNSSy(QString)
{
    rebuild(4);
}
void CFGLarmWidget::onChangeGNSSz(QString)
{
    rebuild(5);
}
void CFGLarmWidget::onChangeWheelBase(QString)
{
    rebuild(6);
}

void CFGLarmWidget::onPollCurMsg()
{
    sendQuery(protocol().querySentence());
}

void CFGLarmWidget::onSendCfgMsg()
{
    sendCheckedSetting();
}

// --- Odometer --------------------------------------------------------------------------------------

CFGOdofwdWidget::CFGOdofwdWidget(QWidget *parent, const QString &itemText, QTreeWidget *tree)
    : CfgBaseWidget(parent, itemText, tree, "CFGODOFWD")
{
    buildForm(true, false, true, true, false);
    levelLabel = new QLabel(group);
    FWDCombo = new QComboBox(group);
    FWDCombo->setObjectName("FWDCombo");
    // Two empty items whose texts retranslate fills at indexes 0 and 1.
    FWDCombo->addItems({"", ""});
    grid->addWidget(levelLabel, 0, 0);
    grid->addWidget(FWDCombo, 0, 1);
    texts = {QT_TR_NOOP("Query success!"),
             QT_TR_NOOP("The returned statement is incomplete,please re-query!"),
             nullptr,
             QT_TR_NOOP("Query failed,please re-query!"),
             QT_TR_NOOP("Configuration success!"),
             QT_TR_NOOP("Configuration failed,please reconfigure!"),
             emptyText};
    retranslate();
    connect(FWDCombo, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this] { onFWDTypeCombo(FWDCombo->currentText()); });
    StatusLabel->clear();
}

void CFGOdofwdWidget::retranslate()
{
    setCaptions(tr("Odo Configuration"), tr("Message:"), tr("Query"), tr("Send"), QString());
    levelLabel->setText(tr("High/Low Level Configuration"));
    FWDCombo->setItemText(0, tr("1-High level forward,low level backward"));
    FWDCombo->setItemText(1, tr("0-Low level forward,high level backward"));
}

void CFGOdofwdWidget::onFWDTypeCombo(QString str)
{
    // The sentence depends only on the chosen item's text, so no rebuild helper is needed.
    MsgLine->setText(CfgSentences::odometerSentence(str));
}

// Like the other pages, the query is the row's fixed sentence rather than one built from the form.
void CFGOdofwdWidget::onPollCurMsg()
{
    sendQuery(protocol().querySentence());
}

void CFGOdofwdWidget::onSendCfgMsg()
{
    sendCheckedSetting();
}
