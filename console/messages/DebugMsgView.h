#ifndef DEBUGMSGVIEW_H
#define DEBUGMSGVIEW_H

#include "MsgViewWidget.h"

#include <QStringList>

class ChannelStatusModel;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// Raw status of the receiver's 128 channels, one row each, shown at every "$PMEND"; the carrier and
// code words are converted with the product's sampling rate or a custom one.
class DebugMsgView : public MsgViewWidget
{
    Q_OBJECT
public:
    DebugMsgView(QWidget *parent, const QString &caption, QTreeWidgetItem *parentItem, MsgTableModel &model);
    void showChanges() override;

    QTableWidget *table() const { return tableWidget; }

private slots:
    void onProductCombo(int index);
    void onFreqIDCombo(int index);
    void onSetFreqButton();
    void onSetSamplRate(QString str);

protected:
    void retranslate() override;

private:
    ChannelStatusModel &channels() const;

    QStringList columnTitles;
    QLabel *productLabel;
    QComboBox *productCombo;
    QLabel *rateLabel;
    QLineEdit *sampleRateEdit;
    QLabel *ifLabel;
    QComboBox *freqIDSelCombo;
    QLineEdit *ifFreqEdit;
    QPushButton *setIFButton;
    QTableWidget *tableWidget;
};

#endif // DEBUGMSGVIEW_H
