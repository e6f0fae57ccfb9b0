// The page's own words, in the player's language as the game decides it: Japanese for a
// Japanese browser, English for every other.
'use strict';
(() => {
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
      sceneMissing: (scene) => `There is no scene "${scene}" (or it is damaged), so the title is shown.`,
      titleBroken: 'The game\'s files are damaged: reload the page, or clear this site\'s data and open it again.',
    },
    ja: {
      loading: '読み込み中…',
      downloading: (percent) => `読み込み中… ${percent} %`,
      tapToPlay: 'タップしてはじめる',
      startHint: '音が出ます。スマホの動きセンサーで遊ぶゲームです。',
      checkingSensor: '動きセンサーを確認しています…',
      layFlat: 'スマホを画面を上にして机に置き、しばらく動かさないでください。',
      layFlatWhy: 'このブラウザのセンサーの向きを一度だけ確かめます。',
      skip: 'スキップ',
      motionRefused: '動きへのアクセスが許可されなかったため、ふったことがわかりません。許可するには、このタブを閉じてもう一度ゲームを開き、「許可」をタップしてください。画面のボタンで遊ぶこともできます。',
      motionAbsent: 'このブラウザでは動きセンサーを読めません（スマホと https のアドレスが必要です）。画面のボタンで遊べます。',
      motionFailed: '動きセンサーを開始できませんでした。画面のボタンで遊べます。',
      playWithButtons: 'ボタンで遊ぶ',
      shake: 'ふる',
      turnOver: 'ひっくり返す',
      faceDown: '伏せてある',
      soundOff: '音が止まっています：ここをタップすると鳴ります',
      noGraphics: 'このブラウザではゲームを表示できません（WebGL 2 が必要です）。最新の Safari か Chrome でお試しください。',
      graphicsLost: '画面が失われました。ページを再読み込みしてください',
      failed: (what) => `ゲームを開始できませんでした：${what}。ページを再読み込みしてください。`,
      sceneMissing: (scene) => `シーン「${scene}」がない（または壊れている）ため、タイトルを表示しています。`,
      titleBroken: 'ゲームのファイルが壊れています。ページを再読み込みするか、このサイトのデータを消去してから開き直してください。',
    },
  };
  const language = /^ja\b/i.test(navigator.language || '') ? 'ja' : 'en';
  document.documentElement.lang = language;
  window.TovenraPage = { language, text: texts[language] };
})();
