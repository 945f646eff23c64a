/*
 * The photo editing dialog shows two PictureViews, a strip of tool sample buttons, a panel with
 * the chosen tool's controls and the session buttons. It does its picture work through the
 * PhotoEditSession it holds. Controls write into the session's EffectSettings through
 * settingChanged, and the session's signals refresh the views, samples, controls and buttons in
 * return. Apply hands the work to an ImageProcessWindow and sets a wait cursor until applied
 * arrives. When finished reports a modified photo, the window saves it through
 * EditorFacade::replaceFramePhoto, waiting if the facade is busy, and closes only when that
 * operation reports success. updateButtons sets every button's enabled state from the session's
 * open and busy state and the saving flag.
 */
#include "photoedit/ui/photo_edit_window.h"

#include "editor/editor_facade.h"
#include "editor/edited_photo.h"
#include "editor/frame_photo.h"
#include "editor/frames.h"
#include "photoedit/effects/effect_engine.h"
#include "photoedit/photo_edit_texts.h"
#include "photoedit/ui/image_process_window.h"
#include "photoedit/ui/colour_picker.h"
#include "photoedit/ui/picture_view.h"
#include "platform/app_folders.h"
#include "platform/prompter.h"
#include "shell/ui/app_style.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

namespace vtl::photoedit::ui {
namespace {

// Logical sizes; the session works in device pixels.
constexpr QSize kViewBox(520, 390);
// The sample size; deviceSize turns it into device pixels for the placeholder and the session.
constexpr QSize kSampleIcon(84, 63);

QSlider* newSlider(const QString& name, SliderRange range, QWidget* parent) {
  auto* slider = new QSlider(Qt::Horizontal, parent);
  slider->setObjectName(name);
  slider->setRange(range.minimum, range.maximum);
  slider->setValue(range.initial);
  slider->setFocusPolicy(Qt::StrongFocus);
  slider->setMinimumWidth(150);
  return slider;
}

QLabel* newValueLabel(const QString& name, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // Room for "-100%" whatever the font.
  label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QStringLiteral("-100%")) + 4);
  return label;
}

QIcon swatch(QRgb colour, QSize size, qreal ratio) {
  // The pixmap is made at device size and tagged with the ratio so it draws sharply at the logical
  // size; the border is drawn in logical coordinates.
  QPixmap pixmap(size * ratio);
  pixmap.setDevicePixelRatio(ratio);
  pixmap.fill(QColor::fromRgb(colour));
  QPainter painter(&pixmap);
  painter.setPen(Qt::darkGray);
  painter.drawRect(QRect(QPoint(0, 0), size).adjusted(0, 0, -1, -1));
  return QIcon(pixmap);
}

QSize deviceSize(QSize logical, qreal ratio) {
  // For example, 520x390 at ratio 1.25 gives 650x487.5, which rounds to 650x488.
  return QSize(qRound(logical.width() * ratio), qRound(logical.height() * ratio));
}

}  // namespace

PhotoEditWindow::PhotoEditWindow(editor::EditorFacade& facade, int frame, const QString& photoPath,
                                 QWidget* parent, EffectRunner runner)
    : QDialog(parent), m_facade(facade), m_frame(frame), m_session(std::move(runner)) {
  setObjectName(QStringLiteral("frmEditPhoto"));
  setWindowTitle(QString::fromUtf8(kEditPhotoTitle));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  setModal(true);
  // The ratio is read once here for the placeholders and the session's boxes; sampleReady and the
  // colour swatch read it again when they run.
  const qreal ratio = devicePixelRatioF();

  m_original = new PictureView(QString::fromUtf8(kOriginalViewCaption), this);
  m_original->setObjectName(QStringLiteral("PictureOriginal"));
  m_result = new PictureView(QString::fromUtf8(kResultViewCaption), this);
  m_result->setObjectName(QStringLiteral("PictureResult"));

  // The samples: one button per tool, its picture over its caption.
  auto* strip = new QGridLayout;
  strip->setSpacing(4);
  for (int t = 0; t < kEffectToolCount; ++t) {
    auto* button = new QToolButton(this);
    button->setObjectName(QStringLiteral("ToolButton%1").arg(t));
    button->setText(EffectToolCaption(EffectTool(t)));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setIconSize(kSampleIcon);
    // Room for the sample from the start, so nothing moves when it comes.
    QPixmap blank(deviceSize(kSampleIcon, ratio));
    blank.setDevicePixelRatio(ratio);
    blank.fill(QColor(232, 232, 232));
    button->setIcon(QIcon(blank));
    button->setCheckable(true);
    // Checkable and auto-exclusive, so checking one button unchecks the others in the same parent.
    button->setAutoExclusive(true);
    button->setFocusPolicy(Qt::StrongFocus);
    button->setMinimumWidth(kSampleIcon.width() + 12);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // chooseTool ignores clicks while no photo is open or the session is busy.
    connect(button, &QToolButton::clicked, this, [this, t] { chooseTool(t); });
    // Six buttons per row: tool 7 lands in row 1, column 1.
    strip->addWidget(button, t / 6, t % 6);
    m_samples[size_t(t)] = button;
  }

  // The chosen tool's controls.
  auto* panel = new QWidget(this);
  panel->setObjectName(QStringLiteral("PanelTool"));
  auto* grid = new QGridLayout(panel);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setHorizontalSpacing(8);
  buildControls(grid);
  // Every control is still shown here: the widest tool decides the width, so
  // the views keep their size from tool to tool.
  const int panelWidth = panel->sizeHint().width();

  m_apply = shell::ui::NewWindowButton("应用", "ButtonApply", this);
  m_cancelTool = shell::ui::NewWindowButton("取消", "ButtonCancel", this);
  m_undo = shell::ui::NewWindowButton("撤销上一步", "ButtonUndo", this);
  m_restore = shell::ui::NewWindowButton("恢复原图", "ButtonRestore", this);
  m_ok = shell::ui::NewWindowButton("确定", "Button2", this);
  m_close = shell::ui::NewWindowButton("取消", "Button3", this);

  auto* toolButtons = new QHBoxLayout;
  toolButtons->addStretch(1);
  toolButtons->addWidget(m_apply);
  toolButtons->addWidget(m_cancelTool);
  auto* sideBox = new QWidget(this);
  // The fixed width keeps the side panel steady as controls hide and show.
  sideBox->setFixedWidth(panelWidth);
  auto* side = new QVBoxLayout(sideBox);
  side->setContentsMargins(0, 0, 0, 0);
  m_toolCaption = new QLabel(this);
  m_toolCaption->setObjectName(QStringLiteral("LabelStyle"));
  QFont bold = m_toolCaption->font();
  bold.setBold(true);
  m_toolCaption->setFont(bold);
  side->addWidget(m_toolCaption);
  side->addWidget(panel);
  side->addStretch(1);
  side->addLayout(toolButtons);

  auto* views = new QHBoxLayout;
  views->addWidget(m_original, 1);
  views->addWidget(m_result, 1);
  views->addWidget(sideBox);

  auto* bottom = new QHBoxLayout;
  bottom->addWidget(m_undo);
  bottom->addWidget(m_restore);
  bottom->addStretch(1);
  bottom->addWidget(m_ok);
  bottom->addWidget(m_close);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(14, 12, 14, 12);
  layout->setSpacing(10);
  layout->addLayout(views, 1);
  layout->addLayout(strip);
  layout->addLayout(bottom);

  connect(m_apply, &QPushButton::clicked, this, &PhotoEditWindow::apply);
  connect(m_cancelTool, &QPushButton::clicked, this, [this] { m_session.cancelTool(); });
  connect(m_undo, &QPushButton::clicked, this, [this] { m_session.undo(); });
  connect(m_restore, &QPushButton::clicked, this, [this] { m_session.restore(); });
  connect(m_ok, &QPushButton::clicked, this, [this] {
    // On a false result the window stays and only the buttons are refreshed.
    if (!m_session.finish()) updateButtons();
  });
  connect(m_close, &QPushButton::clicked, this, &QDialog::reject);

  // Both views are filled even when opening failed; the message then names the path and the dialog
  // closes.
  connect(&m_session, &PhotoEditSession::opened, this, [this](bool ok) {
    m_original->setPicture(m_session.displayPicture());
    m_result->setPicture(m_session.resultPicture());
    updateButtons();
    if (ok) return;
    platform::prompter().info(QString::fromUtf8(kPhotoOpenFailed) + m_session.photoPath(),
                              QString::fromUtf8(kEditPhotoErrorTitle));
    reject();
  });
  // A failed restore only tells the user; the window and its edits stay.
  connect(&m_session, &PhotoEditSession::restoreFailed, this, [this] {
    platform::prompter().info(QString::fromUtf8(kPhotoOpenFailed) + m_session.photoPath(),
                              QString::fromUtf8(kEditPhotoErrorTitle));
  });
  connect(&m_session, &PhotoEditSession::pictureChanged, this, [this] {
    m_original->setPicture(m_session.displayPicture());
    m_result->setPicture(m_session.resultPicture());
  });
  connect(&m_session, &PhotoEditSession::previewReady, this,
          [this] { m_result->setPicture(m_session.resultPicture()); });
  // The session was given a device-size sample box, so the ratio is set on the pixmap to show it
  // at the logical icon size.
  connect(&m_session, &PhotoEditSession::sampleReady, this, [this](int tool, const QImage& sample) {
    QPixmap pixmap = QPixmap::fromImage(sample);
    pixmap.setDevicePixelRatio(devicePixelRatioF());
    m_samples[size_t(tool)]->setIcon(QIcon(pixmap));
  });
  // The controls reload from the session (showSettings blocks their signals), then the panel,
  // buttons and result view follow.
  connect(&m_session, &PhotoEditSession::toolReset, this, [this] {
    showSettings();
    showControls();
    updateButtons();
    m_result->setPicture(m_session.resultPicture());
  });
  connect(&m_session, &PhotoEditSession::busyChanged, this, &PhotoEditWindow::updateButtons);
  connect(&m_session, &PhotoEditSession::applied, this, &PhotoEditWindow::afterApply);
  connect(&m_session, &PhotoEditSession::finished, this, &PhotoEditWindow::finished);
  // Every facade operation reaches saveFinished, which keeps only this window's own save.
  connect(&m_facade, &editor::EditorFacade::operationFinished, this,
          &PhotoEditWindow::saveFinished);

  // Large enough for the tallest panel, within the screen.
  const QSize available = screen() ? screen()->availableSize() * 0.9 : QSize(1060, 680);
  resize(QSize(1060, 680).boundedTo(available));

  showSettings();
  showControls();
  // Logical sizes are scaled by the ratio read above: 84x63 at ratio 2 becomes 168x126.
  m_session.setDisplayBox(deviceSize(kViewBox, ratio));
  m_session.setSampleBox(deviceSize(kSampleIcon, ratio));
  m_session.open(photoPath);
  updateButtons();
}

PhotoEditWindow::~PhotoEditWindow() {
  // If the window goes while the wait cursor from apply is still set, it is restored here to keep
  // the override stack balanced.
  if (m_cursorSet) QApplication::restoreOverrideCursor();
}

void PhotoEditWindow::buildControls(QGridLayout* grid) {
  int row = 0;
  // Each slider index gets one row: caption, slider and value label, with captions and ranges
  // taken from the EffectSlider functions.
  for (int i = 0; i < kEffectSliderCount; ++i) {
    m_captions[size_t(i)] = new QLabel(EffectSliderCaption(i), this);
    m_sliders[size_t(i)] = newSlider(QStringLiteral("Slider%1").arg(i), EffectSliderRange(i), this);
    m_values[size_t(i)] = newValueLabel(QStringLiteral("LabelVal%1").arg(i), this);
    m_captions[size_t(i)]->setBuddy(m_sliders[size_t(i)]);
    grid->addWidget(m_captions[size_t(i)], row, 0);
    grid->addWidget(m_sliders[size_t(i)], row, 1);
    grid->addWidget(m_values[size_t(i)], row, 2);
    ++row;
    // Every control feeds settingChanged, which rereads all of them, so one slot serves the whole
    // panel.
    connect(m_sliders[size_t(i)], &QSlider::valueChanged, this, &PhotoEditWindow::settingChanged);
  }
  m_toneCaption = new QLabel(QString::fromUtf8(kToneCaption), this);
  m_tone = new QComboBox(this);
  m_tone->setObjectName(QStringLiteral("Combo1"));
  m_tone->addItems(EffectToneCaptions());
  m_toneCaption->setBuddy(m_tone);
  grid->addWidget(m_toneCaption, row, 0);
  // The tone combo spans the slider and value columns.
  grid->addWidget(m_tone, row++, 1, 1, 2);
  connect(m_tone, &QComboBox::currentIndexChanged, this, &PhotoEditWindow::settingChanged);

  m_colourCaption = new QLabel(QString::fromUtf8(kColourCaption), this);
  m_colour = new QPushButton(this);
  m_colour->setObjectName(QStringLiteral("ColorPicker1"));
  m_colour->setIconSize(QSize(40, 16));
  m_colourCaption->setBuddy(m_colour);
  grid->addWidget(m_colourCaption, row, 0);
  grid->addWidget(m_colour, row++, 1, Qt::AlignLeft);
  connect(m_colour, &QPushButton::clicked, this, &PhotoEditWindow::pickColour);

  m_skinCaption = new QLabel(QString::fromUtf8(kSkinCaption), this);
  m_skin = newSlider(QStringLiteral("SliderSkin"), EffectSkinRange(), this);
  m_skinValue = newValueLabel(QStringLiteral("LabelSkin"), this);
  m_skinCaption->setBuddy(m_skin);
  grid->addWidget(m_skinCaption, row, 0);
  grid->addWidget(m_skin, row, 1);
  grid->addWidget(m_skinValue, row++, 2);
  connect(m_skin, &QSlider::valueChanged, this, &PhotoEditWindow::settingChanged);

  m_mirror = new QCheckBox(QString::fromUtf8(kMirrorCaption), this);
  m_mirror->setObjectName(QStringLiteral("CheckMirror"));
  m_flip = new QCheckBox(QString::fromUtf8(kFlipCaption), this);
  m_flip->setObjectName(QStringLiteral("CheckFlip"));
  m_autoColour = new QCheckBox(QString::fromUtf8(kAutoColourCaption), this);
  m_autoColour->setObjectName(QStringLiteral("CheckAutoColor2"));
  // Each check box takes a row of its own across all three columns.
  for (QCheckBox* box : {m_mirror, m_flip, m_autoColour}) {
    grid->addWidget(box, row++, 0, 1, 3);
    connect(box, &QCheckBox::toggled, this, &PhotoEditWindow::settingChanged);
  }
}

void PhotoEditWindow::chooseTool(int tool) {
  // Tool choices are ignored until the photo is open and while the session is busy.
  if (!m_session.isOpen() || m_session.isBusy()) return;
  m_session.selectTool(EffectTool(tool));
  showControls();
  updateButtons();
}

void PhotoEditWindow::showControls() {
  const std::optional<EffectTool> tool = m_session.currentTool();
  EffectControls controls;
  if (tool) controls = EffectToolControls(*tool);
  for (int i = 0; i < kEffectSliderCount; ++i) {
    // A slider row shows only when its index is listed in the tool's sliders.
    const bool shown =
        std::find(controls.sliders.begin(), controls.sliders.end(), i) != controls.sliders.end();
    m_captions[size_t(i)]->setVisible(shown);
    m_sliders[size_t(i)]->setVisible(shown);
    m_values[size_t(i)]->setVisible(shown);
  }
  m_toneCaption->setVisible(controls.tone);
  m_tone->setVisible(controls.tone);
  m_colourCaption->setVisible(controls.colour);
  m_colour->setVisible(controls.colour);
  for (QWidget* widget : std::initializer_list<QWidget*>{m_skinCaption, m_skin, m_skinValue,
                                                         m_mirror, m_flip, m_autoColour}) {
    // The skin slider and the three check boxes show and hide together under the adjustments flag.
    widget->setVisible(controls.adjustments);
  }
  m_toolCaption->setText(tool ? EffectToolCaption(*tool) : QString());
  for (int t = 0; t < kEffectToolCount; ++t) {
    QToolButton* button = m_samples[size_t(t)];
    // Auto-exclusive buttons cannot all be off: the exclusivity is lifted
    // for the reset.
    button->setAutoExclusive(false);
    button->setChecked(tool && int(*tool) == t);
    button->setAutoExclusive(true);
  }
}

void PhotoEditWindow::showSettings() {
  const EffectSettings& settings = m_session.settings();
  // Signals are blocked while values are written, so showing the settings never calls
  // settingChanged to write them back into the session.
  const QSignalBlocker blockTone(m_tone);
  for (int i = 0; i < kEffectSliderCount; ++i) {
    const QSignalBlocker block(m_sliders[size_t(i)]);
    m_sliders[size_t(i)]->setValue(settings.slider[size_t(i)]);
    m_values[size_t(i)]->setText(EffectSliderValueText(i, settings.slider[size_t(i)]));
  }
  m_tone->setCurrentIndex(settings.tone);
  {
    const QSignalBlocker block(m_skin);
    m_skin->setValue(settings.skin);
  }
  // The value labels are set directly, because the blocked sliders do not reach settingChanged.
  m_skinValue->setText(SkinValueText(settings.skin));
  for (auto [box, on] : {std::pair{m_mirror, settings.mirror}, std::pair{m_flip, settings.flip},
                         std::pair{m_autoColour, settings.autoColour}}) {
    const QSignalBlocker block(box);
    box->setChecked(on);
  }
  m_colour->setIcon(swatch(settings.colour, m_colour->iconSize(), devicePixelRatioF()));
}

void PhotoEditWindow::settingChanged() {
  // Starting from the session's settings carries over the fields the panel does not read back,
  // such as the overlay colour.
  EffectSettings settings = m_session.settings();
  for (int i = 0; i < kEffectSliderCount; ++i) {
    settings.slider[size_t(i)] = m_sliders[size_t(i)]->value();
    m_values[size_t(i)]->setText(EffectSliderValueText(i, settings.slider[size_t(i)]));
  }
  // currentIndex is -1 when the combo has no selection, and that is clamped to 0.
  settings.tone = std::max(0, m_tone->currentIndex());
  settings.skin = m_skin->value();
  m_skinValue->setText(SkinValueText(settings.skin));
  settings.mirror = m_mirror->isChecked();
  settings.flip = m_flip->isChecked();
  settings.autoColour = m_autoColour->isChecked();
  m_session.setSettings(settings);
}

void PhotoEditWindow::pickColour() {
  EffectSettings settings = m_session.settings();
  const std::optional<QRgb> picked =
      PickColour(this, QString::fromUtf8(kOverlayColourKey), settings.colour);
  // Cancel in the picker leaves the settings and the button's swatch untouched.
  if (!picked) return;
  settings.colour = *picked;
  m_session.setSettings(settings);
  m_colour->setIcon(swatch(settings.colour, m_colour->iconSize(), devicePixelRatioF()));
}

void PhotoEditWindow::apply() {
  // If the session does not start, no cursor is set and no progress window is made.
  if (!m_session.apply()) return;
  // m_cursorSet pairs with this override, so afterApply or the destructor restores it exactly
  // once.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  m_cursorSet = true;
  m_process = new ImageProcessWindow(m_session, this);
  // The progress window deletes itself when it closes; its destroyed signal clears m_process and
  // re-enables Close.
  m_process->setAttribute(Qt::WA_DeleteOnClose);
  connect(m_process, &QObject::destroyed, this, [this] {
    m_process = nullptr;
    updateButtons();
  });
  m_process->show();
  m_process->activateWindow();
  // Runs with m_process set, so Close is disabled while the progress window exists.
  updateButtons();
}

// The applied flag is not used here: the cursor is restored and the buttons refreshed either way.
void PhotoEditWindow::afterApply(bool) {
  if (m_cursorSet) {
    QApplication::restoreOverrideCursor();
    m_cursorSet = false;
  }
  updateButtons();
}

void PhotoEditWindow::finished(bool modified) {
  // Nothing changed, so the window closes without saving.
  if (!modified) {
    accept();
    return;
  }
  save();
}

void PhotoEditWindow::save() {
  // The album may be finishing other work: the save follows it.
  if (m_facade.isBusy()) {
    // A helper object owns the connection; it is deleted at the first non-busy busyChanged, so
    // each wait retries the save once.
    auto* once = new QObject(this);
    connect(&m_facade, &editor::EditorFacade::busyChanged, once, [this, once](bool busy) {
      if (busy) return;
      once->deleteLater();
      save();
    });
    // m_saving is set while waiting, so the buttons are already disabled before the save starts.
    m_saving = true;
    updateButtons();
    return;
  }
  m_saving = true;
  updateButtons();
  // On a true return the window waits for saveFinished to report the result.
  if (!m_facade.replaceFramePhoto(m_frame, m_session.workingPicture())) {
    // Refused before it started (and so untold): the window stays, nothing lost.
    m_saving = false;
    updateButtons();
  }
}

void PhotoEditWindow::saveFinished(const QString& operation, bool ok) {
  // Ignored unless this window is saving and the operation is the photo replacement, so other
  // album work never closes it.
  if (!m_saving || operation != QString::fromUtf8(editor::kReplacePhotoOperation)) return;
  m_saving = false;
  updateButtons();
  // A failed save was told by the facade; the window stays with the edits.
  if (!ok) return;
  emit saved();
  accept();
}

void PhotoEditWindow::updateButtons() {
  // Idle means the photo is open, the session is not busy and no save is under way.
  const bool idle = m_session.isOpen() && !m_session.isBusy() && !m_saving;
  const bool pending = m_session.hasPendingTool();
  // Apply and the tool's Cancel appear only while the session reports a pending tool.
  m_apply->setVisible(pending);
  m_cancelTool->setVisible(pending);
  m_apply->setEnabled(idle);
  m_cancelTool->setEnabled(idle);
  m_undo->setEnabled(idle && m_session.undoCount() > 0);
  m_restore->setEnabled(idle);
  m_ok->setEnabled(idle);
  // Close is blocked during a save or while the progress window exists, but not merely because the
  // session is busy.
  m_close->setEnabled(!m_saving && !m_process);
  for (QToolButton* button : m_samples) button->setEnabled(idle);
}

void PhotoEditWindow::keyPressEvent(QKeyEvent* event) {
  // Esc belongs to the progress window; here it would throw the edits away.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

PhotoEditWindow* OpenPhotoEditor(QWidget* parent, editor::EditorFacade& facade, int frame) {
  if (facade.isBusy()) return nullptr;
  const editor::AlbumSession& s = facade.session();
  // Frames are numbered from 1 to FrameCount.
  if (frame < 1 || frame > editor::FrameCount(s.canvas)) return nullptr;
  const editor::FrameRecord record = editor::ReadFrame(s.canvas, frame);
  // A missing photo file opens no window and shows no message.
  if (!editor::FramePhotoFileExists(s, record)) return nullptr;
  // Loaded here the first time, before any work is queued for it.
  if (!effectEngine()) {
    // Of the refusals, only the missing-engine case is reported to the user.
    platform::prompter().info(QString::fromUtf8(platform::kIncompleteInstallText), QString());
    return nullptr;
  }
  auto* window = new PhotoEditWindow(facade, frame, editor::FramePhotoPath(s, record), parent);
  // The window is shown without waiting and deletes itself on close, so the returned pointer is
  // valid only until then.
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->setWindowModality(Qt::ApplicationModal);
  window->show();
  return window;
}

}  // namespace vtl::photoedit::ui
