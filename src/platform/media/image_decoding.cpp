#include "platform/media/image_decoding.h"

#include <QBuffer>
#include <QCoro/QCoroFuture>
#include <QImageReader>
#include <QtConcurrent/QtConcurrentRun>

namespace kelza::media {

namespace {

QImage decode(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    return reader.read();
}

} // namespace

QCoro::Task<QImage> decodeImage(QByteArray bytes)
{
    co_return co_await QtConcurrent::run(decode, std::move(bytes));
}

} // namespace kelza::media
