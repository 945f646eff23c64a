#pragma once
// The preview window's texts and places, apart from the window: where the
// album preview's data goes, which player page shows it, and what the window
// says while it works.
#include <QString>

namespace vtl::editor {
struct AlbumSession;
}

namespace vtl::jobs {

inline constexpr char kCancellingCaption[] = "正在取消，请稍候...";
inline constexpr char kPreviewCancelledText[] = "已取消相册预览。关闭窗口后可重新预览。";
inline constexpr char kPlayerMissingText[] = "找不到相册播放器：";
inline constexpr char kPlayerFailedText[] = "相册播放器无法载入：";
inline constexpr char kPreviewTitle[] = "相册预览";

// Buttons.
inline constexpr char kCloseCaption[] = "关闭";
inline constexpr char kEAlbumCaption[] = "电子相册";
inline constexpr char kScreensaverCaption[] = "屏幕保护";
inline constexpr char kPdfCaption[] = "导出PDF";

// The e-album button's question and music choice.
inline constexpr char kMusicQuestion[] = "您是否想为您的电子相册添加音乐？";
inline constexpr char kNoticeTitle[] = "提示";
inline constexpr char kChooseMusicTitle[] = "选择音乐";
inline constexpr char kMusicFilter[] = "*.mp3|*.mp3";

// The PDF button's save choice.
inline constexpr char kPdfTitle[] = "导出PDF";
inline constexpr char kPdfFilter[] = "PDF 文件(*.pdf)|*.pdf";

// The busy indicator's text: "正在生成相册，请稍候... 40%" (the album
// preview's caption, the percentage kept within 0..100, and "%").
QString GeneratingText(int percent);

// The album preview's data file: the application folder's
// "Data\flash\photo\pagedata.xml" (folders found without regard to case).
QString PreviewDataFile();
// The album book face that reads it: "Data\flash\Book.html".
QString PreviewPlayerPage();

// The window's title: "相册预览 - " + the album's name.
QString PreviewWindowTitle(const editor::AlbumSession& s);

// Where the save dialog of the PDF button starts: the album's name + ".pdf"
// beside the album folder (the user's albums folder).
QString SuggestedPdfFile(const editor::AlbumSession& s);
// The chosen name with ".pdf" appended when it has another ending or none.
QString WithPdfSuffix(const QString& chosen);

}  // namespace vtl::jobs
