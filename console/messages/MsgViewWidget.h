#ifndef MSGVIEWWIDGET_H
#define MSGVIEWWIDGET_H

#include <QTextCursor>
#include <QWidget>

class FieldTableDef;
class MsgTableModel;
class QTableWidget;
class QTextDocument;
class QTreeWidgetItem;

// Base of the message tables: owns its tree entry and the document of its newest 512 raw lines, and
// shows the cells of its model, which the messages view feeds. Widgets only copy model cells.
class MsgViewWidget : public QWidget
{
    Q_OBJECT
public:
    static constexpr int RawLines = 512;

    MsgViewWidget(QWidget *parent, const QString &caption, QTreeWidgetItem *parentItem, MsgTableModel &model);
    ~MsgViewWidget() override;

    QTreeWidgetItem *treeEntry() const { return entry; }
    QTextDocument *rawDocument() const { return document; }
    MsgTableModel &model() const { return cells; }

    // A line the model took, as received; the document keeps the newest RawLines once the lines of
    // the chunk are closed.
    void appendRawLine(const char *line, int length);
    void closeRawLines();
    // Copies the model's changed cells into the widget.
    virtual void showChanges() = 0;

protected:
    void changeEvent(QEvent *event) override;
    virtual void retranslate() {}

private:
    QTreeWidgetItem *entry;
    QTextDocument *document;
    QTextCursor rawCursor;
    bool rawLinesOpen = false;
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
