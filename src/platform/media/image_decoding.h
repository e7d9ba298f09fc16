#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QImage>

namespace kelza::media {

// The picture held by `bytes`, decoded on a worker thread; a null image when the bytes
// are no picture the image plug-ins can read.
QCoro::Task<QImage> decodeImage(QByteArray bytes);

} // namespace kelza::media
