#ifndef ABOUTDIALOG_H
#define ABOUTDIALOG_H

#include <QDialog>

class QLabel;
class QPushButton;

// "About Nivaro": the maker's picture and name, the version and build, and a link opened with the
// desktop's default handler.
class AboutDialog : public QDialog
{
    Q_OBJECT
public:
    explicit AboutDialog(QWidget *parent = nullptr);

    // The address behind "Contact us:".
    static QString webAddress();

protected:
    void changeEvent(QEvent *event) override;

private slots:
    void openUrl(QString url);

private:
    void retranslateUi();

    QLabel *pictureLabel = nullptr;
    QLabel *productLabel = nullptr;
    QLabel *noticeLabel = nullptr;
    QLabel *versionCaption = nullptr;
    QLabel *versionLabel = nullptr;
    QLabel *dashLabel = nullptr;
    QLabel *statementLabel = nullptr;
    QLabel *contactCaption = nullptr;
    QLabel *linkLabel = nullptr;
    QPushButton *okButton = nullptr;
};

#endif // ABOUTDIALOG_H
