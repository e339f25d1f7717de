#pragma once

#include "TrackSketch.h"

#include <QPointer>
#include <QProcess>
#include <QStringList>
#include <QTimer>
#include <QWebEnginePage>
#include <QWidget>

class QCheckBox;
class QLineEdit;
class QVBoxLayout;
class QWebEngineView;
class TrackSketchView;

// Position track on a map. Sub-window id 3. The web view is made when the view is first shown, so
// a console that never opens the map never starts a browser engine.
class TrackView : public QWidget
{
    Q_OBJECT
public:
    // Wait for the map service's script before the page draws the track by itself.
    static constexpr int ServiceWaitMs = 8000;

    explicit TrackView(QWidget *parent = nullptr);
    ~TrackView() override;

    // The script address of the map service with its version and key, from the native settings
    // store (MapService/url, MapService/key); empty when no key is set.
    static QString serviceUrl();

    QLineEdit *field(int index) const { return fields.value(index); }
    QWebEngineView *webView() const { return view; }
    // The track painted without the browser engine, once it has ended abnormally.
    TrackSketchView *sketchView() const { return sketchWidget; }

public slots:
    void showValue();

signals:
    void windowHided(int id);
    // A log was loaded for replay: the track starts again.
    void windowStatus();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void onLoadFinished(bool state);
    void onGetWindowStatus();
    void onBrowserEnded(QWebEnginePage::RenderProcessTerminationStatus status, int exitCode);

private:
    void retranslateUi();
    static QString offlineNote();
    // One script for calls in order; the page draws once after them.
    static QString batch(const QStringList &calls);
    void runScript(const QString &script);
    // Fields and page brought up to date now; the next refresh waits PageUpdateMs.
    void refresh();
    void startPage();
    // Shown on a window that is not minimised: the page runs; otherwise it is frozen.
    bool pageShown() const;
    void updatePageState();

    QList<QLineEdit *> fields;
    QList<QWidget *> labels;
    QCheckBox *autoCenterCheck = nullptr;
    QVBoxLayout *layout = nullptr;
    QWebEngineView *view = nullptr;
    TrackSketch sketch;
    TrackSketchView *sketchWidget = nullptr;
    bool pageReady = false;
    // Calls since the last ResetLine, bounded like the page's line, run again when the page loads.
    QStringList recentCalls;
    // While the view is hidden the page and the fields wait; showing it brings them up to date.
    // Shown, fields and page take the epochs at most once every PageUpdateMs.
    int unsentCalls = 0; // the newest of recentCalls not yet run
    bool resetUnsent = false;
    QStringList unshownTexts;
    QTimer pageTimer;
    QPointer<QWidget> watchedWindow;
    QProcess companion;
};
