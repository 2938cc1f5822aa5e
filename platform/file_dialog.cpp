#include "platform/file_dialog.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>

#include <filesystem>
#include <vector>

#include "platform/file_names.h"
#include "platform/template_dialog.h"

namespace fs = std::filesystem;

namespace quovel {

namespace {

QString fromNative(const std::string& bytes) { return QFile::decodeName(QByteArray::fromStdString(bytes)); }
std::string toNative(const QString& text) { return QFile::encodeName(text).toStdString(); }

fs::path currentDirectory() {
    std::error_code ec;
    fs::path here = fs::current_path(ec);
    return ec ? fs::path() : here;
}

bool changeDirectory(const fs::path& directory) {
    std::error_code ec;
    fs::current_path(directory, ec);
    return !ec;
}

class FileDialog final : public TemplateDialog {
public:
    FileDialog(const DialogTemplate& t, QWidget* parent, const std::string& firstPattern);

    const std::string& chosenPath() const { return chosen_; }

    // OK, Enter and a double click all come here with the name field's text.
    void accept() override;

private:
    void setUpList(QListWidget* list);
    void showDirectory();
    void refuse();

    QLineEdit* nameField_;
    QLabel* directoryText_;
    QListWidget* fileList_;  // the open dialog's only
    QListWidget* directoryList_;
    std::string pattern_ = "*.*";
    std::string chosen_;
};

FileDialog::FileDialog(const DialogTemplate& t, QWidget* parent, const std::string& firstPattern)
    : TemplateDialog(t, parent),
      nameField_(control<QLineEdit>(kFileNameField)),
      directoryText_(control<QLabel>(kDirectoryText)),
      fileList_(control<QListWidget>(kFileList)),
      directoryList_(control<QListWidget>(kDirectoryList)) {
    const NameAction first = interpretName(firstPattern, currentDirectory());
    if (first.kind == NameAction::Kind::Filter && changeDirectory(first.directory)) pattern_ = first.pattern;
    if (fileList_) setUpList(fileList_);
    setUpList(directoryList_);
    showDirectory();
}

void FileDialog::setUpList(QListWidget* list) {
    list->setSortingEnabled(false);  // the entries come sorted, with "[..]" first
    // A long name is shortened in the middle, where it tells least, and shown whole as a tip.
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setTextElideMode(Qt::ElideMiddle);

    connect(list, &QListWidget::itemSelectionChanged, this, [this, list] {
        const QList<QListWidgetItem*> selected = list->selectedItems();
        if (!selected.isEmpty()) nameField_->setText(selected.front()->text());
    });
    connect(list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { nameField_->setText(item->text()); });
    connect(list, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        nameField_->setText(item->text());
        // Once the view is done with the click: a move refills the list under it.
        QMetaObject::invokeMethod(this, [this] { accept(); }, Qt::QueuedConnection);
    });
}

void FileDialog::showDirectory() {
    const fs::path here = currentDirectory();
    const QString shown = fromNative(here.native());
    directoryText_->setToolTip(shown);
    directoryText_->setText(directoryText_->fontMetrics().elidedText(shown, Qt::ElideLeft, directoryText_->width()));

    const DirectoryListing listing = listDirectory(here, pattern_).value_or(DirectoryListing{});
    const auto fill = [](QListWidget* list, const std::vector<std::string>& entries) {
        const QSignalBlocker quiet(list);
        list->clear();
        for (const std::string& entry : entries) {
            auto* item = new QListWidgetItem(fromNative(entry), list);
            item->setToolTip(item->text());
        }
    };
    if (fileList_) fill(fileList_, listing.files);
    fill(directoryList_, listing.directories);

    nameField_->setText(fromNative(pattern_));
    nameField_->selectAll();
    nameField_->setFocus();
}

void FileDialog::refuse() {
    QApplication::beep();
    nameField_->setFocus();
    nameField_->selectAll();
}

void FileDialog::accept() {
    // Enter in a list takes the entry under its cursor, even one never selected.
    if (auto* list = qobject_cast<QListWidget*>(focusWidget()); list && list->currentItem()) {
        nameField_->setText(list->currentItem()->text());
    }
    const NameAction action = interpretName(toNative(nameField_->text()), currentDirectory());
    switch (action.kind) {
    case NameAction::Kind::Malformed:
        refuse();
        return;
    case NameAction::Kind::Filter:
    case NameAction::Kind::Move:
        if (!changeDirectory(action.directory)) return refuse();
        if (action.kind == NameAction::Kind::Filter) pattern_ = action.pattern;
        showDirectory();
        return;
    case NameAction::Kind::Choose:
        chosen_ = action.file.native();
        TemplateDialog::accept();
        return;
    }
}

}  // namespace

FileDialogResult runFileDialog(QWidget* parent, int templateNumber, std::string& pathBuffer) {
    const DialogTemplate* t = fileTemplate(templateNumber);
    if (t == nullptr) return FileDialogResult::NoSuchTemplate;
    FileDialog dialog(*t, parent, pathBuffer);
    if (dialog.exec() != QDialog::Accepted) return FileDialogResult::Cancelled;
    pathBuffer = dialog.chosenPath();
    return FileDialogResult::Chosen;
}

}  // namespace quovel
