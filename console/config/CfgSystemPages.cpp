/*
 * Builds the satellite system, positioning, save, clear and reset pages, plus CfgLinePage and its
 * two query-only pages, which show a whole answer line. The editable pages share one pattern:
 * control signals call a rebuild that asks CfgSentences for the sentence and writes it into
 * MsgLine, and fillControls sets the controls back from an answer's fields. Save and clear send
 * the protocol's action sentence instead of their line, and reset sends its line only when the
 * line is not empty. CfgLinePage points MsgLine at a read-only answer line, so the base class's
 * writes to MsgLine land there.
 */
#include "CfgSystemPages.h"

#include "CfgSentences.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace
{

// One bit per system box, in checks order. GPS and BD2 checked give 0x1 + 0x10 = 0x11, which is
// the "$CFGSYS,h11" the page starts with.
const uint systemBits[4] = {0x1, 0x10, 0x100, 0x1000};

} // namespace

// --- Satellite systems -----------------------------------------------------------------------------

CFGSysWidget::CFGSysWidget(QWidget *parent, const QString &itemText, QTreeWidget *tree)
    : CfgBaseWidget(parent, itemText, tree, "CFGSYS")
{
    buildForm(true, true, true, true, false);
    // Object names and fixed system captions, both in the same order as systemBits.
    static const char *const names[4] = {"GPSCheck", "BD2Check", "GLOCheck", "GALCheck"};
    static const char *const systems[4] = {"GPSL1", "BD2B1", "GLOL1", "GALE1"};
    headings[0] = new QLabel(group);
    headings[1] = new QLabel(group);
    grid->addWidget(headings[0], 0, 0);
    grid->addWidget(headings[1], 0, 1);
    for (int i = 0; i < 4; ++i) {
        checks[i] = new QCheckBox(group);
        checks[i]->setObjectName(names[i]);
        grid->addWidget(checks[i], i + 1, 0);
        // The system captions do not go through tr, so retranslate leaves them unchanged.
        grid->addWidget(new QLabel(systems[i], group), i + 1, 1);
    }
    checks[0]->setChecked(true);
    checks[1]->setChecked(true);
    MsgLine->setText("$CFGSYS,h11");
    connect(checks[0], &QCheckBox::clicked, this, &CFGSysWidget::onGpsCheck);
    connect(checks[1], &QCheckBox::clicked, this, &CFGSysWidget::onBd2Check);
    connect(checks[2], &QCheckBox::clicked, this, &CFGSysWidget::onGloCheck);
    connect(checks[3], &QCheckBox::clicked, this, &CFGSysWidget::onGalCheck);
    texts = {QT_TR_NOOP("Succeed"),
             QT_TR_NOOP("Invalid data, please check again!"),
             nullptr,
             QT_TR_NOOP("Failed"),
             QT_TR_NOOP("Succeed"),
             QT_TR_NOOP("Failed"),
             QT_TR_NOOP("Command statement is empty,please check the configuration content!")};
    retranslate();
    StatusLabel->clear();
}

void CFGSysWidget::retranslate()
{
    setCaptions(tr("System Configuration"), tr("Message:"), tr("Query"), tr("Send"), QString());
    headings[0]->setText(tr("Configuration"));
    headings[1]->setText(tr("Satellite System&frequency"));
}

void CFGSysWidget::rebuild()
{
    // Unchecking every box gives a zero mask, for which systemSentence returns an empty string, so
    // the line is emptied.
    uint mask = 0;
    for (int i = 0; i < 4; ++i)
        mask += checks[i]->isChecked() ? systemBits[i] : 0;
    MsgLine->setText(CfgSentences::systemSentence(mask));
}

void CFGSysWidget::onGpsCheck(bool)
{
    rebuild();
}
void CFGSysWidget::onBd2Check(bool)
{
    rebuild();
}
void CFGSysWidget::onGloCheck(bool)
{
    rebuild();
}
void CFGSysWidget::onGalCheck(bool)
{
    rebuild();
}

void CFGSysWidget::onPollCurMsg()
{
    sendQuery("$cfgsys");
}

void CFGSysWidget::onSendCfgMsg()
{
    sendCheckedSetting();
}

bool CFGSysWidget::fillControls(const QStringList &fields)
{
    bool ok = false;
    // mid(1) drops the field's first character, the "h" that hexMask writes, and reads the rest as
    // hexadecimal: "h1001" checks GPS and GAL. A field that does not parse rejects the whole
    // answer.
    const uint mask = fields[1].mid(1).toUInt(&ok, 16);
    if (!ok)
        return false;
    // setChecked does not emit clicked, so loading an answer leaves MsgLine unchanged.
    for (int i = 0; i < 4; ++i)
        checks[i]->setChecked(mask & systemBits[i]);
    return true;
}

// --- Positioning -----------------------------------------------------------------------------------

CFGnavWidget::CFGnavWidget(QWidget *parent, const QString &itemText, QTreeWidget *tree)
    : CfgBaseWidget(parent, itemText, tree, "CFGNAV")
{
    buildForm(true, false, true, true, false);
    measLabel = new QLabel(group);
    navLabel = new QLabel(group);
    MeasRateCombo = new QComboBox(group);
    MeasRateCombo->setObjectName("MeasRateCombo");
    // MeasRateCombo holds a single period, so from the UI only NavRateCombo and the check boxes
    // can change the sentence.
    MeasRateCombo->addItem("1000");
    NavRateCombo = new QComboBox(group);
    NavRateCombo->setObjectName("NavRateCombo");
    NavRateCombo->addItems({"1000", "500", "200"});
    correctionsGroup = new QGroupBox(group);
    auto *corrections = new QVBoxLayout(correctionsGroup);
    IonoCheck = new QCheckBox(correctionsGroup);
    IonoCheck->setObjectName("IonoCheck");
    IonoCheck->setChecked(true);
    TropoCheck = new QCheckBox(correctionsGroup);
    TropoCheck->setObjectName("TropoCheck");
    TropoCheck->setChecked(true);
    corrections->addWidget(IonoCheck);
    corrections->addWidget(TropoCheck);
    grid->addWidget(measLabel, 0, 0);
    grid->addWidget(MeasRateCombo, 0, 1);
    grid->addWidget(navLabel, 1, 0);
    grid->addWidget(NavRateCombo, 1, 1);
    grid->addWidget(correctionsGroup, 2, 0, 1, 2);
    MsgLine->setText("$CFGNAV,1000,1000,3");
    // Passes the combo text to the slot, as the port page does.
    connect(MeasRateCombo, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this] { onMeasRateCombo(MeasRateCombo->currentText()); });
    connect(NavRateCombo, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this] { onNavRateCombo(NavRateCombo->currentText()); });
    connect(IonoCheck, &QCheckBox::clicked, this, &CFGnavWidget::onIonoCheck);
    connect(TropoCheck, &QCheckBox::clicked, this, &CFGnavWidget::onTropoCheck);
    texts = {QT_TR_NOOP("Succeed!"),
             QT_TR_NOOP("Invalid data, please check again!"),
             nullptr,
             QT_TR_NOOP("Failed"),
             QT_TR_NOOP("Succeed"),
             QT_TR_NOOP("Failed"),
             QT_TR_NOOP("Command statement is empty,please check the configuration content!")};
    retranslate();
    StatusLabel->clear();
}

void CFGnavWidget::retranslate()
{
    setCaptions(tr("Positioning Configuration"), tr("Message:"), tr("Query"), tr("Send"), QString());
    measLabel->setText(tr("RMD Output Frequency/ms"));
    navLabel->setText(tr("Positioning Frequency/ms"));
    correctionsGroup->setTitle(tr("Atmospheric Corrections"));
    IonoCheck->setText(tr("Ionosphere Corrections"));
    TropoCheck->setText(tr("Tropospheric Corrections"));
}

void CFGnavWidget::rebuild(const QString &meas, const QString &nav)
{
    // Tropo comes first to match navSentence's parameter order; swapping the two arguments would
    // swap the bits in the last field.
    MsgLine->setText(CfgSentences::navSentence(meas, nav, TropoCheck->isChecked(), IonoCheck->isChecked()));
}

void CFGnavWidget::onMeasRateCombo(QString str)
{
    rebuild(str, NavRateCombo->currentText());
}

void CFGnavWidget::onNavRateCombo(QString str)
{
    rebuild(MeasRateCombo->currentText(), str);
}

void CFGnavWidget::onIonoCheck(bool)
{
    rebuild(MeasRateCombo->currentText(), NavRateCombo->currentText());
}

void CFGnavWidget::onTropoCheck(bool)
{
    rebuild(MeasRateCombo->currentText(), NavRateCombo->currentText());
}

void CFGnavWidget::onPollCurMsg()
{
    sendQuery("$cfgnav");
}

void CFGnavWidget::onSendCfgMsg()
{
    sendCheckedSetting();
}

bool CFGnavWidget::fillControls(const QStringList &fields)
{
    // Periods are matched by text, so an unknown period leaves its combo unchanged; a changed
    // index triggers a rebuild.
    const int meas = MeasRateCombo->findText(fields[1]);
    if (meas >= 0)
        MeasRateCombo->setCurrentIndex(meas);
    const int nav = NavRateCombo->findText(fields[2]);
    if (nav >= 0)
        NavRateCombo->setCurrentIndex(nav);
    bool ok = false;
    // The last field is read as the bit sum that navSentence writes: 2 turns troposphere off and
    // ionosphere on. setChecked here does not rebuild the line.
    const int k = fields[3].toInt(&ok, 10);
    if (ok) {
        TropoCheck->setChecked(k & 1);
        IonoCheck->setChecked(k & 2);
    }
    return true;
}

// --- Save and clear --------------------------------------------------------------------------------

CFGSaveWidget::CFGSaveWidget(QWidget *parent, const QString &itemText, QTreeWidget *tree)
    : CfgBaseWidget(parent, itemText, tree, "CFGSAVE")
{
    buildForm(true, false, false, true, true);
    MsgLine->setText("$CFGSAVE");
    refusalEmptiesLine = false;
    texts = {nullptr,
             nullptr,
             nullptr,
             nullptr,
             QT_TR_NOOP("Save setting succeed"),
             QT_TR_NOOP("Save setting failed"),
             nullptr};
    retranslate();
    StatusLabel->clear();
}

void CFGSaveWidget::retranslate()
{
    setCaptions(tr("Save Current Configuration"), tr("Message:"), QString(), tr("Send"),
                tr("Note:Detail bit control refer to the QRV Product Protocol Manual"));
}

void CFGSaveWidget::onSendCfgMsg()
{
    // Sends protocol().actionSentence() rather than the text in MsgLine, so the line's text is not
    // what goes out.
    sendAction(protocol().actionSentence());
}

CFGClearWidget::CFGClearWidget(QWidget *parent, const QString &itemText, QTreeWidget *tree)
    : CfgBaseWidget(parent, itemText, tree, "CFGCLR")
{
    buildForm(true, true, false, true, true);
    MsgLine->setText("$CFGCLR");
    refusalEmptiesLine = false;
    statusCaption = QT_TR_NOOP("Message status bar:");
    texts = {nullptr,
             nullptr,
             nullptr,
             nullptr,
             QT_TR_NOOP("Clear current configuration success!"),
             QT_TR_NOOP("Clear current configuration failed,please re-try!"),
             nullptr};
    retranslate();
    StatusLabel->clear();
}

void CFGClearWidget::retranslate()
{
    setCaptions(tr("Clear current configuration"), tr("Message:"), QString(), tr("Send"),
                tr("Note:Detail bit control refer to the QRV Product Protocol Manual"));
}

void CFGClearWidget::onSendCfgMsg()
{
    sendAction(protocol().actionSentence());
}

// --- Reset -----------------------------------------------------------------------------------------

ResetWidget::ResetWidget(QWidget *parent, const QString &itemText, QTreeWidget *tree)
    : CfgBaseWidget(parent, itemText, tree, "RESET")
{
    buildForm(true, true, false, true, true);
    modesGroup = new QGroupBox(group);
    auto *modes = new QHBoxLayout(modesGroup);
    HotStartRadio = new QRadioButton(modesGroup);
    HotStartRadio->setObjectName("HotStartRadio");
    HotStartRadio->setChecked(true);
    WarmStartRadio = new QRadioButton(modesGroup);
    WarmStartRadio->setObjectName("WarmStartRadio");
    ColdStartRadio = new QRadioButton(modesGroup);
    ColdStartRadio->setObjectName("ColdStartRadio");
    modes->addWidget(HotStartRadio);
    modes->addWidget(WarmStartRadio);
    modes->addWidget(ColdStartRadio);
    grid->addWidget(modesGroup, 0, 0);
    MsgLine->setText("$RESET,0,h0");
    refusalEmptiesLine = false;
    statusCaption = QT_TR_NOOP("Message status bar:");
    connect(HotStartRadio, &QRadioButton::clicked, this, &ResetWidget::onHotStartRadio);
    connect(WarmStartRadio, &QRadioButton::clicked, this, &ResetWidget::onWarmStartRadio);
    connect(ColdStartRadio, &QRadioButton::clicked, this, &ResetWidget::onColdStartRadio);
    texts = {nullptr, QT_TR_NOOP("Invalid cmd"), nullptr,
             nullptr, QT_TR_NOOP("Reseted"),     QT_TR_NOOP("Failed"),
             nullptr};
    retranslate();
    StatusLabel->clear();
}

void ResetWidget::retranslate()
{
    setCaptions(tr("Receiver Reset"), tr("Message:"), QString(), tr("Send"),
                tr("Note:Detail bit control refer to the QRV Product Protocol Manual"));
    modesGroup->setTitle(tr("Start Modes"));
    HotStartRadio->setText(tr("Hot"));
    WarmStartRadio->setText(tr("Warm"));
    ColdStartRadio->setText(tr("Cold"));
}

void ResetWidget::onHotStartRadio(bool isCheck)
{
    // Example: a checked warm start gives "$RESET,0,h01".
    MsgLine->setText(CfgSentences::resetSentence(0, isCheck));
}

void ResetWidget::onWarmStartRadio(bool isCheck)
{
    MsgLine->setText(CfgSentences::resetSentence(1, isCheck));
}

void ResetWidget::onColdStartRadio(bool isCheck)
{
    MsgLine->setText(CfgSentences::resetSentence(2, isCheck));
}

void ResetWidget::onSendCfgMsg()
{
    // Returns without sending anything when the line is empty.
    if (MsgLine->text().isEmpty())
        return;
    sendCheckedSetting(false);
}

// --- Whole-line answers ----------------------------------------------------------------------------

CfgLinePage::CfgLinePage(QWidget *parent, const QString &itemText, QTreeWidget *tree, const char *keyword,
                         const char *lineName, bool withNote)
    : CfgBaseWidget(parent, itemText, tree, keyword)
{
    buildForm(false, true, true, false, withNote);
    lineLabel = new QLabel(group);
    answerLine = new QLineEdit(group);
    answerLine->setObjectName(lineName);
    answerLine->setReadOnly(true);
    // The line shows the protocol keyword until an answer replaces it.
    answerLine->setText(protocol().keyword());
    grid->addWidget(lineLabel, 0, 0);
    grid->addWidget(answerLine, 0, 1);
    // The answer line takes the place of the sentence line: filled on success, emptied on "$Fail".
    MsgLine = answerLine;
}

void CfgLinePage::onPollCurMsg()
{
    // The query comes from the protocol rather than from a line the user edits, since the answer
    // line is read-only.
    sendQuery(protocol().querySentence(), false);
}

PDTInfoWidget::PDTInfoWidget(QWidget *parent, const QString &itemText, QTreeWidget *tree)
    : CfgLinePage(parent, itemText, tree, "PDTINFO", "PdtInfoLine", false)
{
    texts = {QT_TR_NOOP("Succeed"),
             QT_TR_NOOP("Failed"),
             QT_TR_NOOP("Failed"),
             QT_TR_NOOP("Failed"),
             nullptr,
             nullptr,
             nullptr};
    retranslate();
    StatusLabel->clear();
}

void PDTInfoWidget::retranslate()
{
    setCaptions(tr("Query Product Info"), QString(), tr("Query"), QString(), QString());
    lineLabel->setText(tr("Product Info:"));
}

AntstatWidget::AntstatWidget(QWidget *parent, const QString &itemText, QTreeWidget *tree)
    : CfgLinePage(parent, itemText, tree, "ANTSTAT", "AntstatLine", true)
{
    statusCaption = QT_TR_NOOP("Message status bar:");
    texts = {QT_TR_NOOP("Antenna status query success!"),
             QT_TR_NOOP("The returned antenna status is incomplete,please re-query!"),
             nullptr,
             QT_TR_NOOP("Antenna status query failed,please re-query!"),
             nullptr,
             nullptr,
             nullptr};
    retranslate();
    StatusLabel->clear();
}

void AntstatWidget::retranslate()
{
    setCaptions(tr("Query antenna detection status"), QString(), tr("Querry"), QString(),
                tr("Note:ANTSTAT—0,0:Normal,active antenna;0,1:Shorte circuit;1,0:Open circuit, or passive "
                   "antenna;1,1:Hardware abnormal"));
    lineLabel->setText(tr("Antenna Detection Status:"));
}
