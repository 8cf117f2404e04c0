// Titles, headings, the lower text and the running page header.

#include "interpret/interpreter.h"
#include "support/text.h"
#include "tex/arguments.h"

namespace kwt {
namespace {

// The characters of each text that are kept.
constexpr std::size_t kLongestTitleText = 120;
constexpr std::size_t kLongestHeading = 80;
constexpr std::size_t kLongestPageHeader = 60;

std::string firstCharacters(const std::string& text, std::size_t count) {
  return text.substr(0, count);
}

}  // namespace

/// Each title command asks for the title block again, at the height that the last one gives.
void Interpreter::interpret(const TitleCommand& command) {
  TitleBlock& title = state_->title;
  title.pending = true;
  title.height = kTextHeight;
  const std::string text = firstCharacters(command.text, kLongestTitleText);
  switch (command.line) {
    case TitleCommand::Line::instrument:
      title.instrument = text;
      // A line that begins with a blank asks for no title block.
      if (text.empty() || text.front() == ' ') title.pending = false;
      runningHeader_ = firstCharacters(text, kLongestPageHeader);
      break;
    case TitleCommand::Line::title:
      title.title = text;
      title.height += command.raise;
      break;
    case TitleCommand::Line::composer:
      title.composer = text;
      break;
  }
}

void Interpreter::interpret(const HeadingCommand& command) {
  state_->texts.heading = firstCharacters(command.text, kLongestHeading);
  state_->texts.headingRaise = command.raise;
}

void Interpreter::interpret(const LowerTextCommand& command) {
  state_->texts.lower = firstCharacters(command.text, kLongestHeading);
}

/// Defines the page number, and the running header, that TeX puts at the top of the pages from the next one
/// on.
void Interpreter::interpret(const PageNumbersCommand& command) {
  const int page = command.firstPage == 0 ? 1 : command.firstPage;
  std::string header;
  if (command.showsHeader) {
    // A new text is written as given; the one kept for "Pc" and a blank loses its trailing blanks.
    if (command.newHeader) {
      runningHeader_ = firstCharacters(*command.newHeader, kLongestPageHeader);
      header = runningHeader_;
    } else {
      header = withoutTrailingBlanks(runningHeader_);
    }
  }
  document_->line("\\def\\atnextline{\\toppageno", argument(page), command.otherSide ? '1' : '0', '{', header,
                  "}}%");
}

}  // namespace kwt
