/*
 * Builds three configuration pages on CfgBaseWidget: serial port, message output and NMEA. Each
 * page keeps its sentence line (MsgLine) in step with its controls. A control's signal calls a
 * small slot, which gathers the current control values and asks a CfgSentences function for the
 * sentence text. Query buttons send a query sentence, send buttons hand over to
 * sendCheckedSetting, and fillControls sets the controls from the fields of an answer. A combo
 * index set from fillControls fires the same change signal as a user choice and so rebuilds the
 * line, while setChecked on a check box does not emit clicked and rebuilds nothing.
 */
#include "CfgPortPages.h"

#include "CfgSentences.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace
{

// Bit value of each input protocol box, in inputChecks order. inputMask adds these values and
// fillControls tests them back, so both directions depend on this one table.
const int inputBits[4] = {1, 32, 128, 1024};
// Bit value of each output protocol box, in outputChecks order: with only the second box checked,
// the output mask is 2.
const int outputBits[4] = {1, 2, 4, 8};
// Message classes in the order of the class combo.
const int classes[4] = {0, 1, 255, 4};

// Creates a combo owned by parent, with an object name and its first items; the caller still has
// to place it in a layout.
QComboBox *combo(QWidget *parent, const char *name, const QStringList &items)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(name);
    c->addItems(items);
    return c;
}

// Reads a whole decimal field; -1 when it is not one.
int decimal(const QString &field)
{
    bool ok = false;
    const int v = field.toInt(&ok, 10);
    // Negative numbers also become -1, so callers test a single sentinel: "3" gives 3, while "-2",
    // "h3" and an empty field all give -1.
    return ok && v >= 0 ? v : -1;
}

} // namespace

// --- Serial port
// -----------------------------------------------------------------------------------

CFGPrtWidget::CFGPrtWidget(QWidget *parent, const QString &itemText, QTreeWidget *tree)
    : CfgBaseWidget(parent, itemText, tree, "CFGPRT")
{
    buildForm(true, true, true, true, true);
    portLabel = new QLabel(group);
    baudLabel = new QLabel(group);
    // Item 0 stands for the current port and leads to an empty port field in the sentence; the
    // other items contribute their last character, so "COM2" becomes "2".
    PortCombo = combo(group, "PortCombo", {tr("Current serial port"), "COM1", "COM2"});
    BaudRateCombo = combo(group, "BaudRateCombo", {"9600", "115200", "230400"});
    grid->addWidget(portLabel, 0, 0);
    grid->addWidget(PortCombo, 0, 1);
    grid->addWidget(baudLabel, 1, 0);
    grid->addWidget(BaudRateCombo, 1, 1);
    inputGroup = new QGroupBox(group);
    outputGroup = new QGroupBox(group);
    auto *inputs = new QVBoxLayout(inputGroup);
    auto *outputs = new QVBoxLayout(outputGroup);
    static const char *const inputNames[4] = {"InputBrevantCheck", "InputRtcm23Check", "InputRtcm32Check",
                                              "InputMapCheck"};
    static const char *const outputNames[4] = {"OutputBrevantCheck", "OutputNmeaCheck", "OutputReserveCheck",
                                               "OutputDebugCheck"};
    for (int i = 0; i < 4; ++i) {
        inputChecks[i] = new QCheckBox(inputGroup);
        inputChecks[i]->setObjectName(inputNames[i]);
        inputs->addWidget(inputChecks[i]);
        outputChecks[i] = new QCheckBox(outputGroup);
        outputChecks[i]->setObjectName(outputNames[i]);
        outputs->addWidget(outputChecks[i]);
    }
    grid->addWidget(inputGroup, 2, 0);
    grid->addWidget(outputGroup, 2, 1);
    // The first input box is checked and disabled, so user clicks alone can never clear it.
    inputChecks[0]->setChecked(true);
    inputChecks[0]->setEnabled(false);
    inputChecks[1]->setChecked(true);
    outputChecks[1]->setChecked(true);
    MsgLine->setText("$CFGPRT,1,h0,115200,3,2");

    // currentIndexChanged carries only the index, so the lambda passes the current text the slot
    // works from; a setCurrentIndex call from fillControls reaches it as well.
    connect(PortCombo, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this] { portString(PortCombo->currentText()); });
    connect(BaudRateCombo, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this] { baudRateString(BaudRateCombo->currentText()); });
    // clicked is used rather than toggled, so only user clicks rebuild the sentence; setChecked
    // from fillControls stays silent.
    connect(inputChecks[0], &QCheckBox::clicked, this, &CFGPrtWidget::onInputBrevant);
    connect(inputChecks[1], &QCheckBox::clicked, this, &CFGPrtWidget::onInputRtcm23);
    connect(inputChecks[2], &QCheckBox::clicked, this, &CFGPrtWidget::onInputRtcm32);
    connect(inputChecks[3], &QCheckBox::clicked, this, &CFGPrtWidget::onInputMap);
    connect(outputChecks[0], &QCheckBox::clicked, this, &CFGPrtWidget::onOutputBrevant);
    connect(outputChecks[1], &QCheckBox::clicked, this, &CFGPrtWidget::onOutputNMEA);
    connect(outputChecks[2], &QCheckBox::clicked, this, &CFGPrtWidget::onOutputReserve);
    connect(outputChecks[3], &QCheckBox::clicked, this, &CFGPrtWidget::onOutputDebug);

    // QT_TR_NOOP only marks these strings for extraction, so they are stored untranslated; a null
    // pointer leaves that entry without text.
    texts = {QT_TR_NOOP("Succeed"),
             QT_TR_NOOP("Invalid data, please check again"),
             nullptr,
             QT_TR_NOOP("Failed"),
             QT_TR_NOOP("Succeed"),
             QT_TR_NOOP("Failed"),
             QT_TR_NOOP("Invalid cmd")};
    // Captions are set by the same retranslate used on a language change, and then the status
    // label is emptied so a new page opens without a status.
    retranslate();
    StatusLabel->clear();
}

void CFGPrtWidget::retranslate()
{
    setCaptions(tr("Serial Port Configurtion"), tr("Message:"), tr("Query"), tr("Send"),
                tr("Note:Only INS product can configure the map protocol int the "
                   "map protocol"));
    portLabel->setText(tr("Serial Port "));
    baudLabel->setText(tr("Baud Rate:"));
    PortCombo->setItemText(0, tr("Current serial port"));
    inputGroup->setTitle(tr("Input Protocol"));
    outputGroup->setTitle(tr("Output Protocol"));
    const QString inputCaptions[4] = {tr("Brevant Protocol"), tr("RTCM2.3 Protocol"), tr("RTCM3.2 Protocol"),
                                      tr("Map Protocol")};
    const QString outputCaptions[4] = {tr("Brevant Protocol"), tr("NMEA Protocol"), tr("Reserve"),
                                       tr("Debug Protocol")};
    for (int i = 0; i < 4; ++i) {
        inputChecks[i]->setText(inputCaptions[i]);
        outputChecks[i]->setText(outputCaptions[i]);
    }
}

// Sums the bit values of the checked input boxes: with the first two boxes checked, the mask is 1
// + 32 = 33.
int CFGPrtWidget::inputMask() const
{
    int mask = 0;
    for (int i = 0; i < 4; ++i)
        mask += inputChecks[i]->isChecked() ? inputBits[i] : 0;
    return mask;
}

// Works the same way for outputs: the first and last boxes checked give 1 + 8 = 9.
int CFGPrtWidget::outputMask() const
{
    int mask = 0;
    for (int i = 0; i < 4; ++i)
        mask += outputChecks[i]->isChecked() ? outputBits[i] : 0;
    return mask;
}

// When portSentence refuses because a mask that the change needs is zero, MsgLine keeps its
// previous text and only the status label reports it. Example: port "2", baud "9600" and masks 33
// and 2 give "$CFGPRT,2,h0,9600,33,2".
void CFGPrtWidget::rebuild(int change, const QString &port, const QString &baud)
{
    QString sentence;
    if (CfgSentences::portSentence(CfgSentences::PortChange(change), port, baud, inputMask(), outputMask(),
                                   &sentence))
        MsgLine->setText(sentence);
    else
        StatusLabel->setText(tr("Brevant must be set"));
}

void CFGPrtWidget::portString(QString str)
{
    // The text is compared with the translated caption, which retranslate also writes into item 0,
    // so the match holds in every language.
    portField = str == tr("Current serial port") ? QString() : str.right(1);
    rebuild(CfgSentences::PortOrBaudChanged, portField, BaudRateCombo->currentText());
}

void CFGPrtWidget::baudRateString(QString str)
{
    // portField is reused rather than read again from PortCombo, so it holds the value from the
    // last portString call, or is empty before the first one.
    rebuild(CfgSentences::PortOrBaudChanged, portField, str);
}

void CFGPrtWidget::onInputBrevant(bool)
{
    // Every input slot passes InputClicked: only the output mask must be non-zero, and an empty
    // input mask is written as an empty field.
    rebuild(CfgSentences::InputClicked, portField, BaudRateCombo->currentText());
}
void CFGPrtWidget::onInputRtcm23(bool)
{
    rebuild(CfgSentences::InputClicked, portField, BaudRateCombo->currentText());
}
void CFGPrtWidget::onInputRtcm32(bool)
{
    rebuild(CfgSentences::InputClicked, portField, BaudRateCombo->currentText());
}
void CFGPrtWidget::onInputMap(bool)
{
    rebuild(CfgSentences::InputClicked, portField, BaudRateCombo->currentText());
}
void CFGPrtWidget::onOutputBrevant(bool)
{
    // Every output slot passes OutputClicked, the mirror case: the input mask must be non-zero,
    // and an empty output mask leaves its field empty.
    rebuild(CfgSentences::OutputClicked, portField, BaudRateCombo->currentText());
}
void CFGPrtWidget::onOutputNMEA(bool)
{
    rebuild(CfgSentences::OutputClicked, portField, BaudRateCombo->currentText());
}
void CFGPrtWidget::onOutputReserve(bool)
{
    rebuild(CfgSentences::OutputClicked, portField, BaudRateCombo->currentText());
}
void CFGPrtWidget::onOutputDebug(bool)
{
    rebuild(CfgSentences::OutputClicked, portField, BaudRateCombo->currentText());
}

void CFGPrtWidget::onPollCurMsg()
{
    // The combo index doubles as the port number: index 0 sends the bare query, and index 2 sends
    // "$cfgprt,2".
    sendQuery(CfgSentences::portQuery(PortCombo->currentIndex()));
}

void CFGPrtWidget::onSendCfgMsg()
{
    sendCheckedSetting();
}

bool CFGPrtWidget::fillControls(const QStringList &fields)
{
    // fields[1] to fields[5] are indexed without a size check, so the caller must pass at least
    // six fields. The port number is used directly as a combo index, with 0 selecting the
    // current-port item, and out-of-range numbers are ignored.
    const int port = decimal(fields[1]);
    if (port >= 0 && port < PortCombo->count())
        PortCombo->setCurrentIndex(port);
    // The baud rate is matched by text, so a rate missing from the list leaves the combo
    // unchanged.
    const int baud = BaudRateCombo->findText(fields[3]);
    if (baud >= 0)
        BaudRateCombo->setCurrentIndex(baud);
    const int in = decimal(fields[4]);
    const int out = decimal(fields[5]);
    // A mask that fails to parse leaves its boxes as they are; an input mask of 33 checks the
    // first two input boxes and clears the others.
    for (int i = 0; i < 4; ++i) {
        if (in >= 0)
            inputChecks[i]->setChecked(in & inputBits[i]);
        if (out >= 0)
            outputChecks[i]->setChecked(out & outputBits[i]);
    }
    // The answer is accepted even when none of its fields could be used.
    return true;
}

// --- Message output
// --------------------------------------------------------------------------------

CFGMsgWidget::CFGMsgWidget(QWidget *parent, const QString &itemText, QTreeWidget *tree)
    : CfgBaseWidget(parent, itemText, tree, "CFGMSG")
{
    buildForm(true, true, true, true, true);
    // Four empty placeholder items: retranslate gives them their captions, and the classes table
    // maps their indices to class numbers.
    MsgClassCombo = combo(group, "MsgClassCombo", {"", "", "", ""});
    // The NMEA list has DHV from the start, as every later load of the class
    // gives it.
    MsgIDCombo = combo(group, "MsgIDCombo", CfgSentences::messageNames(0));
    // Rates for the starting class; onMsgClassCombo rebuilds this list from rateCount whenever the
    // class changes.
    RateCombo = combo(group, "RateCombo", {"0Hz", "1Hz", "2Hz", "3Hz", "4Hz", "5Hz"});
    QComboBox *combos[3] = {MsgClassCombo, MsgIDCombo, RateCombo};
    for (int i = 0; i < 3; ++i) {
        labels[i] = new QLabel(group);
        grid->addWidget(labels[i], i, 0);
        grid->addWidget(combos[i], i, 1);
    }
    MsgLine->setText("$CFGMSG,0,,1");
    connect(MsgClassCombo, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &CFGMsgWidget::onMsgClassCombo);
    connect(MsgIDCombo, qOverload<int>(&QComboBox::currentIndexChanged), this, &CFGMsgWidget::onMsgIDCombo);
    connect(RateCombo, qOverload<int>(&QComboBox::currentIndexChanged), this, &CFGMsgWidget::onRateCombo);

    texts = {QT_TR_NOOP("Succeed"),
             QT_TR_NOOP("The returned statement is incomplete, please re-try!"),
             nullptr,
             QT_TR_NOOP("Failed"),
             QT_TR_NOOP("Succeed"),
             QT_TR_NOOP("Failed"),
             QT_TR_NOOP("cmd is null, please check it!")};
    retranslate();
    StatusLabel->clear();
}

void CFGMsgWidget::retranslate()
{
    setCaptions(tr("Message Output Configuration"), tr("Message:"), tr("Query"), tr("Send"),
                tr("Note:Detail bit control refer to the QRV Product Protocol Manual"));
    labels[0]->setText(tr("Message Type:"));
    labels[1]->setText(tr("Message Name"));
    labels[2]->setText(tr("Output Frequency"));
    const QString names[4] = {tr("NMEA Message"), tr("Navigation Message"), tr("Debug Message"),
                              tr("Sensor Fusion Message")};
    for (int i = 0; i < 4; ++i)
        MsgClassCombo->setItemText(i, names[i]);
}

int CFGMsgWidget::messageClass() const
{
    // qBound turns the index -1 of an empty combo into 0, so the lookup stays inside the table;
    // index 2 yields class 255.
    return classes[qBound(0, MsgClassCombo->currentIndex(), 3)];
}

int CFGMsgWidget::messageIndex() const
{
    const int i = MsgIDCombo->currentIndex();
    // Both the empty last item and an empty combo give -1. With POS, VEL, TIME and the empty item,
    // index 3 gives -1.
    return (i < 0 || i == MsgIDCombo->count() - 1) ? -1 : i;
}

void CFGMsgWidget::rebuild()
{
    MsgLine->setText(
        CfgSentences::messageSentence(messageClass(), messageIndex(), RateCombo->currentIndex()));
}

void CFGMsgWidget::onMsgClassCombo(int index)
{
    Q_UNUSED(index);
    const int cls = messageClass();
    {
        // Both combos are blocked while their items are replaced, so clear and addItems cannot
        // call rebuild with half-filled lists; the single rebuild after the block sees the final
        // state.
        const QSignalBlocker blockIds(MsgIDCombo);
        const QSignalBlocker blockRates(RateCombo);
        MsgIDCombo->clear();
        MsgIDCombo->addItems(CfgSentences::messageNames(cls));
        // Class 255 gets no names, so the ID combo is left empty and disabled, and its index
        // becomes -1.
        MsgIDCombo->setEnabled(cls != 255);
        // Selects the empty last item, meaning all messages of the class.
        MsgIDCombo->setCurrentIndex(MsgIDCombo->count() - 1);
        RateCombo->clear();
        // rateCount gives 6 rates for classes 0 and 1 and 2 for the others, so index 1 (1Hz)
        // exists for every class. Switching to class 1 therefore yields "$CFGMSG,1,,1".
        for (int r = 0; r < CfgSentences::rateCount(cls); ++r)
            RateCombo->addItem(QString::number(r) + "Hz");
        RateCombo->setCurrentIndex(1);
    }
    rebuild();
}

void CFGMsgWidget::onMsgIDCombo(int)
{
    rebuild();
}

void CFGMsgWidget::onRateCombo(int)
{
    rebuild();
}

void CFGMsgWidget::onPollCurMsg()
{
    const int cls = messageClass();
    if (cls != 255 && messageIndex() < 0) {
        // A query needs one message; nothing is sent, so nothing is awaited.
        StatusLabel->setText(tr("Can't select all sentence!"));
        return;
    }
    // For class 255 the message index is ignored, and the query is "$CFGMSG,255,0".
    sendQuery(CfgSentences::messageQuery(cls, messageIndex()));
}

void CFGMsgWidget::onSendCfgMsg()
{
    sendCheckedSetting();
}

bool CFGMsgWidget::fillControls(const QStringList &fields)
{
    // Only fields[1] to fields[3] are read, and they must exist.
    const int cls = decimal(fields[1]);
    const int msg = decimal(fields[2]);
    const int rate = decimal(fields[3]);
    // Maps the class number back to its combo position, the inverse of the classes table.
    const int classIndex = cls == 0 ? 0 : cls == 1 ? 1 : cls == 255 ? 2 : cls == 4 ? 3 : -1;
    // Only the four known classes: any other number would pick a class combo item
    // by accident.
    if (classIndex < 0)
        return false;
    // The class is set first because a changed index makes onMsgClassCombo reload the ID and rate
    // lists and reset them to all messages and 1Hz, which would overwrite a rate or message set
    // earlier.
    MsgClassCombo->setCurrentIndex(classIndex);
    // The rate is checked against the list of the newly selected class, so a rate of 5 is dropped
    // for class 4, whose list has two items.
    if (rate >= 0 && rate < RateCombo->count())
        RateCombo->setCurrentIndex(rate);
    // count() - 1 leaves out the empty all-messages item, so an answer cannot select it by number.
    if (cls != 255 && msg >= 0 && msg < MsgIDCombo->count() - 1)
        MsgIDCombo->setCurrentIndex(msg);
    return true;
}

// --- NMEA
// ------------------------------------------------------------------------------------------

CFGNmeaWidget::CFGNmeaWidget(QWidget *parent, const QString &itemText, QTreeWidget *tree)
    : CfgBaseWidget(parent, itemText, tree, "CFGNMEA")
{
    buildForm(true, false, true, true, true);
    productGroup = new QGroupBox(group);
    auto *products = new QHBoxLayout(productGroup);
    INSProductRadio = new QRadioButton(productGroup);
    INSProductRadio->setObjectName("INSProductRadio");
    OtherProductRadio = new QRadioButton(productGroup);
    OtherProductRadio->setObjectName("OtherProductRadio");
    // Other is the starting product, which matches isInsProduct being false and the 5 Hz combo
    // being disabled.
    OtherProductRadio->setChecked(true);
    products->addWidget(INSProductRadio);
    products->addWidget(OtherProductRadio);
    versionLabel = new QLabel(group);
    rateLabel = new QLabel(group);
    NmeaVerCombo = combo(group, "NmeaVerCombo", {"h30", "h40", "h41", "h51", "h52"});
    InsNmeaOpenCombo = combo(group, "InsNmeaOpenCombo", {"", ""});
    InsNmeaOpenCombo->setEnabled(false);
    grid->addWidget(productGroup, 0, 0, 1, 2);
    grid->addWidget(versionLabel, 1, 0);
    grid->addWidget(NmeaVerCombo, 1, 1);
    grid->addWidget(rateLabel, 2, 0);
    grid->addWidget(InsNmeaOpenCombo, 2, 1);
    MsgLine->setText("$CFGNMEA,h30");
    // The radios only update isInsProduct and the combo's enabled state; the sentence line changes
    // at the next combo change.
    connect(INSProductRadio, &QRadioButton::clicked, this, &CFGNmeaWidget::onINSProductRadio);
    connect(OtherProductRadio, &QRadioButton::clicked, this, &CFGNmeaWidget::onOtherProductRadio);
    connect(NmeaVerCombo, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this] { onNmeaVerCombo(NmeaVerCombo->currentText()); });
    connect(InsNmeaOpenCombo, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this] { onInsNmeaOpenCombo(InsNmeaOpenCombo->currentText()); });

    texts = {QT_TR_NOOP("Query success!"),
             QT_TR_NOOP("The returned statement is incomplete,please re-query!"),
             nullptr,
             QT_TR_NOOP("Query failed,please re-query!"),
             QT_TR_NOOP("Configuration success!"),
             QT_TR_NOOP("Configuration failed,please reconfigure!"),
             QT_TR_NOOP("Command statement is empty,please check the "
                        "configuration content!")};
    answerToLine = true;
    retranslate();
    StatusLabel->clear();
}

void CFGNmeaWidget::retranslate()
{
    setCaptions(tr("NMEA Output Configuration"), tr("Message:"), tr("Query"), tr("Send"),
                tr("Note:INS product can 5Hz output,it will be only able in "
                   "release version' baud rate is 115200. "));
    productGroup->setTitle(tr("Product Type"));
    INSProductRadio->setText(tr("INS"));
    OtherProductRadio->setText(tr("Other"));
    versionLabel->setText(tr("Nmea Version"));
    rateLabel->setText(tr("Output Frequncy/1000ms："));
    const QSignalBlocker block(InsNmeaOpenCombo);
    // firstChar takes the first character of this item text as the sentence value, so translations
    // of both items must keep their leading 0 and 1.
    InsNmeaOpenCombo->setItemText(0, tr("0-Disable 5hz Output"));
    InsNmeaOpenCombo->setItemText(1, tr("1-Open 5hz Output"));
}

void CFGNmeaWidget::onINSProductRadio(bool isCheck)
{
    InsNmeaOpenCombo->setEnabled(isCheck);
    isInsProduct = isCheck;
}

void CFGNmeaWidget::onOtherProductRadio(bool isCheck)
{
    InsNmeaOpenCombo->setEnabled(!isCheck);
    isInsProduct = !isCheck;
}

void CFGNmeaWidget::onNmeaVerCombo(QString str)
{
    // Example: version "h41" with an INS product and 5 Hz item 1 gives "$CFGNMEA,h41,1"; for other
    // products the 5 Hz value is left out.
    MsgLine->setText(CfgSentences::nmeaSentence(str, isInsProduct, InsNmeaOpenCombo->currentText()));
}

void CFGNmeaWidget::onInsNmeaOpenCombo(QString str)
{
    // true is passed for the product because only the INS radio's slot enables this combo.
    MsgLine->setText(CfgSentences::nmeaSentence(NmeaVerCombo->currentText(), true, str));
}

void CFGNmeaWidget::onPollCurMsg()
{
    sendQuery("$cfgnmea");
}

void CFGNmeaWidget::onSendCfgMsg()
{
    sendCheckedSetting();
}
