#pragma once
// TsDBNavigator: a row of ten buttons (first, prior, next, last, insert, delete, edit, post,
// cancel, refresh) that move through and edit a data set. Button pictures come from an image
// list, starting at FirstImageIndex; hints from Hints (the built-in hint where a line is
// missing or empty). Each button may show a caption beside its picture.
#include <QPointer>
#include <QStringList>
#include <QToolButton>
#include <QWidget>
#include <functional>

#include "KvGenelServices.h"
#include "KvImageList.h"

class TKvDataSet;

enum TNavigateBtn : int {
    nbFirst,
    nbPrior,
    nbNext,
    nbLast,
    nbInsert,
    nbDelete,
    nbEdit,
    nbPost,
    nbCancel,
    nbRefresh,
};
constexpr int kNavigatorButtonCount = nbRefresh + 1;

// One button of a navigator.
class TsNavButton : public QToolButton
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(bool ShowCaption READ ShowCaption WRITE SetShowCaption)

public:
    TsNavButton(TNavigateBtn index, QWidget *parent);

    TNavigateBtn Index() const { return m_index; }
    QString Caption() const { return m_caption; }
    void SetCaption(const QString &caption);
    bool ShowCaption() const { return m_showCaption; }
    void SetShowCaption(bool show);

private:
    void showText();

    TNavigateBtn m_index;
    QString m_caption;
    bool m_showCaption = false;
};

class TsDBNavigator : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QStringList Hints READ Hints WRITE SetHints)
    Q_PROPERTY(TKvImageList *Images READ Images WRITE SetImages)
    Q_PROPERTY(int FirstImageIndex READ FirstImageIndex WRITE SetFirstImageIndex)
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(bool ConfirmDelete READ ConfirmDelete WRITE SetConfirmDelete)

public:
    explicit TsDBNavigator(QWidget *parent = nullptr);

    // The components the navigator owns, in creation order: its buttons (owned by the navigator).
    QList<QObject *> Components() const;
    // The button of index, a child of the navigator; never null.
    TsNavButton *Button(TNavigateBtn index) const { return m_buttons[index]; }

    QStringList Hints() const { return m_hints; }
    void SetHints(const QStringList &hints);
    // The built-in hint of a button.
    static QString DefaultHint(TNavigateBtn index);

    // Not owned; when the list goes away the buttons lose their pictures.
    TKvImageList *Images() const { return m_images; }
    void SetImages(TKvImageList *images);
    int FirstImageIndex() const { return m_firstImageIndex; }
    void SetFirstImageIndex(int index);

    QString Caption() const { return m_caption; }
    void SetCaption(const QString &caption) { m_caption = caption; }

    // Asks before a record is deleted (on by default): "Delete record?", translated through
    // GenelCmp when there is one.
    bool ConfirmDelete() const { return m_confirmDelete; }
    void SetConfirmDelete(bool confirm) { m_confirmDelete = confirm; }

    // The data set the buttons work on; not owned, null when none is set or it has gone away.
    TKvDataSet *DataSet() const;
    void SetDataSet(TKvDataSet *dataSet);

    // The general component that translates the navigator's question; not owned, null when
    // none is set or it has gone away (the text stays as written).
    QPointer<KvGenelServices> GenelCmp;

    // Runs after every resize, once the buttons have their new places (OnResize).
    std::function<void(TsDBNavigator *)> OnResize;

    // Spreads the buttons over the navigator's width (a hidden navigator gets no resize
    // events, so whoever reads the buttons' sizes first may ask for this).
    void PlaceButtons();

    // Presses a button as a click does: the data set does the button's work.
    void BtnClick(TNavigateBtn index);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void showHints();
    void showImages();
    void updateButtons();

    TsNavButton *m_buttons[kNavigatorButtonCount] = {};
    QStringList m_hints;
    QPointer<TKvImageList> m_images;
    QMetaObject::Connection m_imagesLink;
    int m_firstImageIndex = 0;
    QString m_caption;
    bool m_confirmDelete = true;
    QPointer<TKvDataSet> m_dataSet;
    QList<QMetaObject::Connection> m_dataSetLinks;
};
