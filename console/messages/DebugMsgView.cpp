/*
 * Builds the channel status panel: a settings row for product, sampling rate and IF above a
 * 128-row table with one pre-made item per cell. The product choice decides the rate given to the
 * model: the first product fixes the default rate read-only, "Custom" makes the edit writable and
 * applies the rate stored in the user settings. Each edit of the rate text is parsed, applied to
 * the model and stored again; showChanges copies just the changed model cells into the table.
 */
#include "DebugMsgView.h"

#include "ChannelStatusModel.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QSpacerItem>
#include <QTableWidget>
#include <QVBoxLayout>

namespace
{
// The user's own settings store, shared with the recording dialog.
QSettings userSettings()
{
    // Native-format, per-user store; the rate lives under "DebugMsgView/SampleRate".
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, "Brevant", "Nivaro");
}
} // namespace

DebugMsgView::DebugMsgView(QWidget *parent, const QString &caption, QTreeWidgetItem *parentItem,
                           MsgTableModel &model)
    : MsgViewWidget(parent, caption, parentItem, model),
      columnTitles{"Channel",   "Sat ID",   "Freq ID",  "Carr Freq", "Carr NCO", "Carr Cnt", "Code Cnt",
                   "Code Freq", "Code NCO", "NCO Rate", "Status",    "PLLLock",  "CN0",      "msCount",
                   "Debug0",    "Debug1",   "Debug2",   "Debug3",    "Debug4",   "Debug5"},
      productLabel(new QLabel), productCombo(new QComboBox), rateLabel(new QLabel),
      sampleRateEdit(new QLineEdit), ifLabel(new QLabel), freqIDSelCombo(new QComboBox),
      ifFreqEdit(new QLineEdit), setIFButton(new QPushButton),
      tableWidget(new QTableWidget(ChannelStatusModel::Channels, ChannelStatusModel::Columns))
{
    auto *vertical = new QVBoxLayout(this);
    vertical->setObjectName("verticalLayout");
    vertical->setContentsMargins(0, 0, 0, 0);
    auto *grid = new QGridLayout;
    grid->setObjectName("gridLayout");
    productLabel->setObjectName("label");
    productCombo->setObjectName("productCombo");
    rateLabel->setObjectName("label_2");
    sampleRateEdit->setObjectName("sampleRateEdit");
    sampleRateEdit->setMaximumSize(150, 20);
    sampleRateEdit->setReadOnly(true);
    ifLabel->setObjectName("label_3");
    freqIDSelCombo->setObjectName("freqIDSelCombo");
    freqIDSelCombo->addItems({"GPSL1", "BD2B1", "GLOL1", "GALE1"});
    ifFreqEdit->setObjectName("IFFreqEdit");
    ifFreqEdit->setMaximumWidth(150);
    ifFreqEdit->setReadOnly(true);
    setIFButton->setObjectName("setIFButton");
    productCombo->addItems({"RV330", QString()});
    // Widgets fill columns 0 to 6; columns 7 and 8 stay empty, the button goes to 9 and the spacer
    // to 10.
    QWidget *const row[] = {productLabel, productCombo,   rateLabel, sampleRateEdit,
                            ifLabel,      freqIDSelCombo, ifFreqEdit};
    int column = 0;
    for (QWidget *w : row)
        grid->addWidget(w, 0, column++);
    column += 2; // two empty columns
    grid->addWidget(setIFButton, 0, column++);
    grid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, column);
    vertical->addLayout(grid);
    vertical->addWidget(tableWidget);

    tableWidget->setObjectName("tableWidget");
    tableWidget->setHorizontalHeaderLabels(columnTitles);
    tableWidget->setSelectionMode(QAbstractItemView::SingleSelection);
    tableWidget->setSelectionBehavior(QAbstractItemView::SelectRows);
    tableWidget->verticalHeader()->setVisible(false);
    tableWidget->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int r = 0; r < ChannelStatusModel::Channels; ++r) {
        tableWidget->setRowHeight(r, 20);
        for (int c = 0; c < ChannelStatusModel::Columns; ++c) {
            // Every cell gets an item here, so showChanges can set its text without a null check.
            auto *item = new QTableWidgetItem;
            item->setTextAlignment(Qt::AlignCenter);
            tableWidget->setItem(r, c, item);
        }
    }
    for (int c = 0; c < ChannelStatusModel::Columns; ++c) {
        const bool hidden = c == 4 || c == 5 || c == 6 || c == 8 || c == 9;
        // Columns 4, 5, 6, 8 and 9 get zero width and so do not show; columns 0 to 2 are 70 pixels
        // wide, the rest 100.
        tableWidget->setColumnWidth(c, hidden ? 0 : c <= 2 ? 70 : 100);
    }
    retranslate();

    connect(productCombo, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &DebugMsgView::onProductCombo);
    connect(freqIDSelCombo, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &DebugMsgView::onFreqIDCombo);
    connect(setIFButton, &QPushButton::clicked, this, &DebugMsgView::onSetFreqButton);
    connect(sampleRateEdit, &QLineEdit::textChanged, this, &DebugMsgView::onSetSamplRate);
    // The index is already 0 from addItems, so no signal fires; the direct call applies the
    // default rate.
    productCombo->setCurrentIndex(0);
    onProductCombo(0);
}

ChannelStatusModel &DebugMsgView::channels() const
{
    // The model given to the constructor must be a ChannelStatusModel.
    return static_cast<ChannelStatusModel &>(model());
}

void DebugMsgView::retranslate()
{
    productLabel->setText(tr("Product"));
    rateLabel->setText(tr("Sample rate（MHz）"));
    ifLabel->setText(tr("Frequency IF setting（MHz）"));
    // Item 1 was added empty so that its text follows the translation.
    productCombo->setItemText(1, tr("Custom"));
    setIFButton->setText(tr("Set IF"));
}

void DebugMsgView::showChanges()
{
    MsgTableModel &m = model();
    for (int i : m.takeChanges()) {
        // The change index is row * Columns + column: 45 is row 2, column 5.
        const int r = i / ChannelStatusModel::Columns;
        const int c = i % ChannelStatusModel::Columns;
        tableWidget->item(r, c)->setText(QString::fromLatin1(m.cell(r, c)));
    }
}

void DebugMsgView::onProductCombo(int index)
{
    if (index == 0) {
        channels().setSampleRate(ChannelStatusModel::DefaultSampleRate);
        // 4.125 MHz matches DefaultSampleRate; the textChanged this sends stops at the index check
        // in onSetSamplRate, so the stored custom rate is kept.
        sampleRateEdit->setText(QString::number(4.125, 'g', 6));
        sampleRateEdit->setReadOnly(true);
        ifFreqEdit->setReadOnly(true);
        return;
    }
    sampleRateEdit->setReadOnly(false);
    ifFreqEdit->setReadOnly(false);
    // With no stored rate this is empty, which fails to parse and leads to the warning and the
    // 4.125 default.
    const QString stored = userSettings().value("DebugMsgView/SampleRate").toString();
    // An unchanged text would not run the slot; the stored rate must still take effect.
    if (sampleRateEdit->text() == stored)
        onSetSamplRate(stored);
    else
        sampleRateEdit->setText(stored);
}

void DebugMsgView::onFreqIDCombo(int index)
{
    Q_UNUSED(index);
}

void DebugMsgView::onSetFreqButton() {}

void DebugMsgView::onSetSamplRate(QString str)
{
    if (productCombo->currentIndex() == 0)
        return;
    bool ok = false;
    // QString::toFloat reads with the C locale, so "2,5" fails; zero passes the check below.
    const float mhz = str.toFloat(&ok);
    if (!ok || mhz < 0) {
        // Not modal: the data feed goes on while the warning is up.
        auto *box =
            new QMessageBox(QMessageBox::Warning, tr("Sample rate setting"),
                            tr("The sampling rate can only be positive real number,it will be cut back to "
                               "the original value!"),
                            QMessageBox::Ok, this);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
        channels().setSampleRate(ChannelStatusModel::DefaultSampleRate);
        // Re-enters this slot with "4.125", which applies and stores it before the outer call
        // stores the same text.
        sampleRateEdit->setText("4.125");
        qDebug("66MHz/16");
    } else {
        // Example: "2.5" gives 2500000 Hz.
        channels().setSampleRate(double(mhz) * 1000000.0);
    }
    // The edit's text is stored, not str, so after a reset the default goes to the settings.
    userSettings().setValue("DebugMsgView/SampleRate", sampleRateEdit->text());
    qDebug("%s", qPrintable(str));
}
