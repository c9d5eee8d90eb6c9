#include "app/ui/pack_sound.h"

#include <QApplication>
#include <QFile>
#include <QUrl>

#ifdef VORN_HAVE_MULTIMEDIA
#include <QSoundEffect>
#endif

namespace vorn::ui {

struct PackSound::State {
#ifdef VORN_HAVE_MULTIMEDIA
  std::unique_ptr<QSoundEffect> effect;
#endif
};

PackSound::PackSound(QObject* parent) : QObject(parent), state_(std::make_unique<State>()) {}

PackSound::~PackSound() = default;

bool PackSound::Playing() const {
#ifdef VORN_HAVE_MULTIMEDIA
  return state_->effect && state_->effect->isPlaying();
#else
  return false;
#endif
}

bool PackSound::Play(const std::string& path) {
#ifdef VORN_HAVE_MULTIMEDIA
  // The sound still playing goes on.
  if (Playing()) return true;
  const QString file = QFile::decodeName(QByteArray::fromStdString(path));
  if (!QFile::exists(file)) return false;
  state_->effect = std::make_unique<QSoundEffect>();
  QSoundEffect* effect = state_->effect.get();
  // A file it cannot decode, or no sound device, is only known once it is
  // loaded: then the beep stands in.
  connect(effect, &QSoundEffect::statusChanged, this, [effect] {
    if (effect->status() == QSoundEffect::Error) QApplication::beep();
  });
  effect->setSource(QUrl::fromLocalFile(file));
  if (effect->status() == QSoundEffect::Error) return false;
  effect->play();
  return true;
#else
  (void)path;
  return false;
#endif
}

}  // namespace vorn::ui
