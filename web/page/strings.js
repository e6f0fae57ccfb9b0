// The page's own words, in the player's language as the game decides it: Japanese for a
// Japanese browser, English for every other.
'use strict';
(() => {
  // "|" becomes a zero-width space: a break opportunity that shows nothing.
  const cBreak = '\u200b';
  const mark = (text) => text.replaceAll('|', cBreak);
  // Marks every plain text of `table`; a text made from arguments marks its own parts.
  function phrases(table) {
    const out = {};
    for (const [key, value] of Object.entries(table)) {
      out[key] = typeof value === 'function' ? value : mark(value);
    }
    return out;
  }
  const texts = {
    en: {
      loading: 'Loading…',
      downloading: (percent) => `Loading… ${percent} %`,
      tapToPlay: 'Tap to play',
      startHint: 'Sound on. The game feels the phone through its motion sensor.',
      checkingSensor: 'Looking for the motion sensor…',
      layFlat: 'Lay the phone face up on the table and keep it still for a moment.',
      layFlatWhy: 'This checks, once, how this browser reads the phone.',
      skip: 'Skip',
      motionRefused: 'Motion access was not allowed, so the game cannot feel the phone shake. To allow it, close this tab, open the game again and tap Allow. You can also play with the on-screen buttons.',
      motionAbsent: 'This browser cannot read a motion sensor here (it needs a phone and an https address). You can play with the on-screen buttons.',
      motionFailed: 'The motion sensor could not be started. You can play with the on-screen buttons.',
      playWithButtons: 'Play with buttons',
      shake: 'Shake',
      turnOver: 'Turn over',
      faceDown: 'Face down',
      soundOff: 'Sound is off: tap here to turn it on',
      noGraphics: 'This browser cannot draw the game (it needs WebGL 2). Try an up-to-date Safari or Chrome.',
      graphicsLost: 'The pictures were lost: reload the page',
      failed: (what) => `The game could not start: ${what}. Reload the page to try again.`,
      fileMissing: (file) => `The game could not start: ${file} did not download whole. Reload the page to try again.`,
      sceneMissing: (scene) => `There is no scene "${scene}" (or it is damaged), so the title is shown.`,
      titleBroken: 'The game\'s files are damaged: reload the page, or clear this site\'s data and open it again.',
      offlineFailed: (why) => `This version could not be kept for offline play: ${why}. The next visit tries again.`,
    },
    // Japanese has no spaces to break at: "|" marks where a line may break (between
    // phrases), so no line starts with a lone final kana or punctuation; page.css keeps
    // words whole everywhere else.
    ja: phrases({
      loading: '読み込み中…',
      downloading: (percent) => `読み込み中… ${percent} %`,
      tapToPlay: 'タップしてはじめる',
      startHint: '音が|出ます。|スマホの|動きセンサーで|遊ぶ|ゲームです。',
      checkingSensor: '動きセンサーを|確認しています…',
      layFlat: 'スマホの|画面を|上にして|机に|置き、|しばらく|動かさないで|ください。',
      layFlatWhy: 'このブラウザの|センサーの|向きを|一度だけ|確かめます。',
      skip: 'スキップ',
      motionRefused: '動きへの|アクセスが|許可されなかったため、|ふったことが|わかりません。|許可するには、|このタブを|閉じて|もう一度|ゲームを|開き、|「許可」を|タップして|ください。|画面の|ボタンで|遊ぶことも|できます。',
      motionAbsent: 'このブラウザでは|動きセンサーを|読めません|（スマホと|https の|アドレスが|必要です）。|画面の|ボタンで|遊べます。',
      motionFailed: '動きセンサーを|開始できませんでした。|画面の|ボタンで|遊べます。',
      playWithButtons: 'ボタンで遊ぶ',
      shake: 'ふる',
      turnOver: 'ひっくり返す',
      faceDown: '伏せてある',
      soundOff: '音が|止まっています：|ここを|タップすると|鳴ります',
      noGraphics: 'このブラウザでは|ゲームを|表示できません|（WebGL 2 が|必要です）。|最新の Safari か Chrome で|お試しください。',
      graphicsLost: '画面が|失われました。|ページを|再読み込みしてください',
      failed: (what) => `${mark('ゲームを|開始できませんでした：|')}${what}${mark('。|ページを|再読み込みしてください。')}`,
      fileMissing: (file) => `${mark('ゲームを|開始できませんでした：|')}${file}${mark(' を|最後まで|読み込めませんでした。|ページを|再読み込みしてください。')}`,
      sceneMissing: (scene) => `${mark('シーン「')}${scene}${mark('」が|ない|（または|壊れている）|ため、|タイトルを|表示しています。')}`,
      titleBroken: 'ゲームの|ファイルが|壊れています。|ページを|再読み込みするか、|このサイトの|データを|消去してから|開き直してください。',
      offlineFailed: (why) => `${mark('この|バージョンを|オフライン用に|保存できませんでした：|')}${why}${mark('。|次に|開いたときに|もう一度|試します。')}`,
    }),
  };
  const language = /^ja\b/i.test(navigator.language || '') ? 'ja' : 'en';
  document.documentElement.lang = language;
  window.TovenraPage = { language, text: texts[language] };
})();
