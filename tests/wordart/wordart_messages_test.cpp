/*
 * Checks that each status code maps to one fixed message text and that any code outside 0 to 5
 * falls back to one shared text, along with the fixed title and the shadow message.
 */
#include "wordart/wordart_messages.h"

#include <gtest/gtest.h>

using namespace vtl::wordart;

TEST(WordArtMessages, OneTextPerStatusCode) {
  EXPECT_EQ(StatusMessageTitle(), QStringLiteral("Error"));
  struct Case {
    int code;
    const char* text;
  } cases[] = {
      {0, ""},
      {1, "Top guide not set or has not valid path"},
      {2, "Bottom guide not set or has not valid path"},
      {3, "Not able to process the chosen font"},
      {4, "The display text is not set"},
      {5, "GDI+ failed to recognized DC"},
      {99, "Error occurred: Unknown Error Code"},
      {6, "Error occurred: Unknown Error Code"},
      {-1, "Error occurred: Unknown Error Code"},
  };
  // The code is streamed into the failure output, so a mismatch names the case that failed.
  for (const Case& c : cases) EXPECT_EQ(StatusMessage(c.code), QString::fromUtf8(c.text)) << c.code;
  EXPECT_EQ(SingleFormPerShadowMessage(),
            QStringLiteral("Only a single form per cShadow instance is allowed"));
}
