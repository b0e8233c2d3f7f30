// Placeholders so the tree links while the bot is written.
#include "app/gameform1.h"
#include "bot/bot.h"

namespace bot {
bool AngleWithin(int, double, double) { return false; }
void ChooseBotRoute(app::TGameform&, double, double) {}
void BotStep(app::TGameform&) {}
}  // namespace bot
