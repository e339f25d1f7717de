#ifndef CFGPAGEDRIVER_H
#define CFGPAGEDRIVER_H

// Works a configuration page the way a user does and reads back what it shows, for the offscreen
// page tests and the end-to-end ones.

#include "CfgBaseWidget.h"
#include "ConfigurationView.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

namespace CfgPageDriver
{

// Shows the page of `keyword` as a click on its tree item does.
inline CfgBaseWidget *openPage(ConfigurationView &view, const QString &keyword)
{
    for (CfgBaseWidget *page : view.pages())
        if (page->treeItem->text(0) == keyword) {
            view.onShowCfgContext(page->treeItem, 0);
            return page;
        }
    return nullptr;
}

inline QString lineOf(CfgBaseWidget *page)
{
    for (const char *name : {"MsgLine", "PdtInfoLine", "AntstatLine"})
        if (auto *edit = page->findChild<QLineEdit *>(name))
            return edit->text();
    return QString();
}

inline QString statusOf(CfgBaseWidget *page)
{
    return page->findChild<QLabel *>("StatusLabel")->text();
}

// Runs "click:Name", "index:Name:N", "text:Name:value", "query" and "send", separated by ";".
inline void act(CfgBaseWidget *page, const QString &script)
{
    for (const QString &step : script.split(';', Qt::SkipEmptyParts)) {
        const QStringList p = step.split(':');
        if (p[0] == "query")
            page->findChild<QAbstractButton *>("PollButton")->click();
        else if (p[0] == "send")
            page->findChild<QAbstractButton *>("SendButton")->click();
        else if (p[0] == "click")
            page->findChild<QAbstractButton *>(p[1])->click();
        else if (p[0] == "index")
            page->findChild<QComboBox *>(p[1])->setCurrentIndex(p[2].toInt());
        else if (p[0] == "text")
            page->findChild<QLineEdit *>(p[1])->setText(p.mid(2).join(':'));
        else
            QFAIL(qPrintable("unknown step " + step));
    }
}

// "Name=value;...": a check box's state ("1"/"0"), a combo's current text or an edit's text.
inline void probe(CfgBaseWidget *page, const QString &expectations)
{
    for (const QString &e : expectations.split(';', Qt::SkipEmptyParts)) {
        const QString name = e.section('=', 0, 0), value = e.section('=', 1);
        if (auto *combo = page->findChild<QComboBox *>(name))
            QCOMPARE(combo->currentText(), value);
        else if (auto *box = page->findChild<QAbstractButton *>(name))
            QCOMPARE(box->isChecked() ? QString("1") : QString("0"), value);
        else if (auto *edit = page->findChild<QLineEdit *>(name))
            QCOMPARE(edit->text(), value);
        else
            QFAIL(qPrintable("no control " + name));
    }
}

} // namespace CfgPageDriver

#endif // CFGPAGEDRIVER_H
