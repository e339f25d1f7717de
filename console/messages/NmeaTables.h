#ifndef NMEATABLES_H
#define NMEATABLES_H

#include "MsgViewWidget.h"

class QLineEdit;
class QLabel;

// Satellite ids used in the fix, one column per constellation.
class GSATable : public MsgViewWidget
{
    Q_OBJECT
public:
    GSATable(QWidget *parent, const QString &caption, QTreeWidgetItem *parentItem, MsgTableModel &model);
    void showChanges() override;
    QTableWidget *table() const { return tableWidget; }

protected:
    void retranslate() override;

private:
    QTableWidget *tableWidget;
};

// All satellites in view of the last GSV burst, with their count.
class GSVTable : public MsgViewWidget
{
    Q_OBJECT
public:
    GSVTable(QWidget *parent, const QString &caption, QTreeWidgetItem *parentItem, MsgTableModel &model);
    void showChanges() override;
    QTableWidget *table() const { return tableWidget; }

protected:
    void retranslate() override;

private:
    QLabel *countLabel;
    QLineEdit *satSumEdit;
    QTableWidget *tableWidget;
    int shownCount = -1;
};

#endif // NMEATABLES_H
