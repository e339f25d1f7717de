#ifndef MSGVIEWWIDGET_H
#define MSGVIEWWIDGET_H

#include <QStringList>
#include <QWidget>

class FieldTableDef;
class MsgTableModel;
class QTableWidget;
class QTextDocument;
class QTreeWidgetItem;

// Base of the message tables: owns its tree entry and the document of its newest 512 raw lines, and
// shows the cells of its model, which the messages view feeds. Widgets only copy model cells.
// Raw lines reach the document when it is asked for, in one edit: a document laid out for the raw
// pane would otherwise be laid out again for every line, shown or not.
class MsgViewWidget : public QWidget
{
    Q_OBJECT
public:
    static constexpr int RawLines = 512;

    MsgViewWidget(QWidget *parent, const QString &caption, QTreeWidgetItem *parentItem, MsgTableModel &model);
    ~MsgViewWidget() override;

    QTreeWidgetItem *treeEntry() const { return entry; }
    // The document of the newest RawLines raw lines, brought up to date.
    QTextDocument *rawDocument();
    MsgTableModel &model() const { return cells; }

    // A line the model took, as received.
    void appendRawLine(const char *line, int length);
    // Copies the model's changed cells into the widget.
    virtual void showChanges() = 0;

protected:
    void changeEvent(QEvent *event) override;
    virtual void retranslate() {}

private:
    QTreeWidgetItem *entry;
    QTextDocument *document;
    QStringList pendingLines; // not yet in the document, at most RawLines
    MsgTableModel &cells;
};

// The common table form: Parameter, Value, Unit, Description, one row per field.
class FieldTable : public MsgViewWidget
{
    Q_OBJECT
public:
    FieldTable(QWidget *parent, const QString &caption, QTreeWidgetItem *parentItem, MsgTableModel &model,
               const FieldTableDef &def);

    void showChanges() override;
    QTableWidget *table() const { return tableWidget; }

    // Builds the four-column form for def inside table (shared with the sensor table's first tab).
    static void setUpForm(QTableWidget *table, const FieldTableDef &def);
    static void translateRows(QTableWidget *table, const FieldTableDef &def);
    static void copyValues(QTableWidget *table, MsgTableModel &model);

protected:
    void retranslate() override;

private:
    const FieldTableDef &def;
    QTableWidget *tableWidget;
};

#endif // MSGVIEWWIDGET_H
